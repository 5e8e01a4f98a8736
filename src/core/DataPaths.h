#pragma once
// Where the data lives and the first start. Every kind of data has two folders: the shipped
// one (read-only once installed) and the user's one under the user's data home. The settings'
// folder values (PalettesPath, CharactersPath ...) are the user's folders; "ShippedDataPath"
// is the shipped data folder. Without an installer the first start writes these values itself.

#include "DataFolders.h"

#include <QString>

class SettingsStore;
class TStitch;

// The shipped data folder: "<program folder>/../share/quillmark/data" when it exists
// (installed), else "data" of the source tree (running from the build tree), else the data
// folder of the configured install prefix, else empty.
QString findShippedDataDir();

// When the settings key does not exist yet, writes the values an installer would write: the
// shipped data folder, the user's data folders, the defaults and the installed languages.
// Does nothing when the key exists or dataDir is empty.
void writeInstallerValues(SettingsStore& store, const QString& dataDir);

// Empty when the shipped palette and character-set folders exist; otherwise the (translated)
// message to show before the application ends.
QString checkDataFolders(const TStitch& stitch);

// Makes dir the shipped data folder and every user's folder the one under the user's data
// home (the command line's --data DIR), whatever the settings say.
void applyDataDirOverride(TStitch& stitch, const QString& dir);

// Start-up: shippedDir (when not empty) becomes the shipped data folder; a user's folder that
// is empty or lies in a shipped data folder (settings written before the folders had two
// layers) becomes the one under the user's data home, so nothing is written into shipped data.
void settleDataFolders(TStitch& stitch, const QString& shippedDir);

// The two layers of every kind of data as the stitch's settings give them.
DataFolders dataFolders(const TStitch& stitch);
