/*
 * Builds the rows of the palette list dialog from palette file headers and decides what the
 * dialog's OK button does. readPalettes lists the ".ctb" files of the data folders, sorts them
 * like the catalogue loader and reads just the first two lines of each into a row; files that
 * cannot be read get no row. okStep checks a chosen file name in a fixed order: is it a plain
 * name, does a file of that name exist and need confirming, and does another file already hold the
 * same palette name and version.
 */
#include "PaletteList.h"

#include "PaletteFile.h"
#include "core/TextCodec.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// Only line two is checked for its tag; line one loses its first three characters unchecked.
const QLatin1String kVersionTag(";$V");
const QLatin1String kExtension(".ctb");

// The catalogue reads the folder in file-name order (case ignored, exact order breaking ties);
// the list shows the files in the same order.
bool fileNameLess(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

// Reads at most the first two lines of a file as text.
bool readHeaderLines(const QString& path, QString& first, QString& second)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Two readLine calls read at most two lines without loading the whole file; a one-line file
    // gives an empty second line.
    QByteArray bytes = file.readLine();
    bytes += file.readLine();
    if (file.error() != QFileDevice::NoError)
        return false;
    const QStringList lines = splitDataLines(decodeDataText(bytes));
    first = lines.value(0);
    second = lines.value(1);
    return true;
}

} // namespace

QString PaletteFileRow::catalogueName() const
{
    return paletteCatalogueName(paletteName, version, hasVersion);
}

namespace PaletteList {

namespace {

QList<PaletteFileRow> readRows(QList<DataFolders::Entry> files)
{
    std::sort(files.begin(), files.end(), [](const DataFolders::Entry& a, const DataFolders::Entry& b) {
        return fileNameLess(a.name, b.name);
    });
    QList<PaletteFileRow> rows;
    for (const DataFolders::Entry& file : files) {
        QString first, second;
        if (!readHeaderLines(file.path, first, second))
            continue;
        PaletteFileRow row;
        row.fileName = file.name;
        row.paletteName = first.mid(3);
        row.hasVersion = second.contains(kVersionTag);
        // Without the tag the whole second line is kept as the version, but hasVersion stays
        // false, so catalogueName is still the bare name.
        row.version = row.hasVersion ? second.mid(3) : second;
        rows.append(row);
    }
    return rows;
}

} // namespace

QList<PaletteFileRow> readPalettes(const QString& folder)
{
    DataFolders only;
    only.setUserFolder(DataKind::Palettes, folder);
    return readPalettes(only);
}

QList<PaletteFileRow> readPalettes(const DataFolders& folders)
{
    return readRows(folders.list(DataKind::Palettes, {QStringLiteral("*.ctb")}));
}

int rowOfPalette(const QList<PaletteFileRow>& rows, const QString& colorsName)
{
    for (int i = 0; i < rows.size(); ++i) {
        // Compared in catalogue form: name "Anchor" with version "2" and the tag matches "Anchor
        // v2".
        if (rows[i].catalogueName() == colorsName)
            return i;
    }
    return -1;
}

QString withPaletteExtension(const QString& fileName)
{
    const qsizetype slash = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // No dot after the last separator means no extension: "dir.x/pal" has dot 3 and slash 5,
    // giving "dir.x/pal.ctb".
    if (dot <= slash)
        return fileName + kExtension;
    // ".ctb" in any case is kept as written ("a.CTB" stays); any other extension is replaced
    // ("a.txt" becomes "a.ctb").
    if (fileName.mid(dot).toLower() == kExtension)
        return fileName;
    return fileName.left(dot) + kExtension;
}

Qt::CaseSensitivity fileNameCase()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

bool paletteVersionExists(const QList<PaletteFileRow>& rows, const QString& fileName, const QString& name,
                          const QString& version, Qt::CaseSensitivity fileCase)
{
    for (const PaletteFileRow& row : rows) {
        // A row of the same file name is skipped, so saving a palette again under its own name and
        // version is not a duplicate.
        if (QString::compare(row.fileName, fileName, fileCase) != 0 && row.paletteName == name
            && row.version == version)
            return true;
    }
    return false;
}

bool isPlainFileName(const QString& fileName)
{
    if (fileName.contains(u'/') || fileName.contains(u'\\') || fileName.contains(QChar(0)))
        return false;
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    // ".ctb" has an empty base and "..ctb" has the base ".", so both are refused.
    return !base.trimmed().isEmpty() && base != QLatin1String(".");
}

OkStep okStep(const QList<PaletteFileRow>& rows, const QString& folder, const QString& fileName,
              const QString& name, const QString& version, bool overrideConfirmed,
              Qt::CaseSensitivity fileCase)
{
    DataFolders only;
    only.setUserFolder(DataKind::Palettes, folder);
    return okStep(rows, only, fileName, name, version, overrideConfirmed, fileCase);
}

OkStep okStep(const QList<PaletteFileRow>& rows, const DataFolders& folders, const QString& fileName,
              const QString& name, const QString& version, bool overrideConfirmed,
              Qt::CaseSensitivity fileCase)
{
    // After AskOverride is answered, the caller calls again with overrideConfirmed true to reach
    // the duplicate check.
    if (!isPlainFileName(fileName))
        return OkStep::InvalidName;
    // A shipped file of the name counts too: the user's file would take its place.
    if (!overrideConfirmed && !folders.readPath(DataKind::Palettes, fileName).isEmpty())
        return OkStep::AskOverride;
    if (paletteVersionExists(rows, fileName, name, version, fileCase))
        return OkStep::RefuseDuplicate;
    return OkStep::Accept;
}

} // namespace PaletteList
