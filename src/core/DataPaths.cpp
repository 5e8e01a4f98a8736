#include "DataPaths.h"
#include "BuildConfig.h"

#include "SettingsStore.h"
#include "TStitch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Every folder value is used by appending a file name, so it ends with a separator.
QString asFolder(const QString& path) { return DataFolders::asFolder(path); }

QString absoluteDir(const QString& dir) { return QDir::cleanPath(QFileInfo(dir).absoluteFilePath()); }

// The library folder is joined to names with a separator, so it has none at its end.
QString withoutSeparator(const QString& folder)
{
    return folder.endsWith(u'/') && folder.size() > 1 ? folder.chopped(1) : folder;
}

bool folderExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

} // namespace

QString findShippedDataDir()
{
    // An installed program uses the data installed with it, also on the machine it was built
    // on, where the source tree's data (which may be newer or older) is still there.
    const QStringList candidates = {
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quillmark/data"),
        QStringLiteral(QUILLMARK_SOURCE_DATA_DIR),
        QStringLiteral(QUILLMARK_INSTALL_DATA_DIR),
    };
    for (const QString& dir : candidates)
        if (folderExists(dir))
            return absoluteDir(dir);
    return {};
}

void writeInstallerValues(SettingsStore& store, const QString& dataDir)
{
    // Without a data folder the paths would be relative to whatever folder the program was
    // started in, and stay wrong in the store for good: write nothing, so that a later start
    // that finds the data still sets them up.
    if (store.keyExists() || dataDir.isEmpty())
        return;

    const QString appData = DataFolders::defaultUserRoot();
    if (!appData.isEmpty())
        QDir().mkpath(appData);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const DataFolders user(QString(), appData);

    store.writeInteger(QStringLiteral("maxColors"), 600);
    store.writeString(QStringLiteral("AppDataPath"), asFolder(appData));
    store.writeString(QStringLiteral("ShippedDataPath"), asFolder(dataDir));
    store.writeString(QStringLiteral("CharactersPath"), user.userFolder(DataKind::Characters));
    store.writeString(QStringLiteral("PalettesPath"), user.userFolder(DataKind::Palettes));
    store.writeString(QStringLiteral("FontsPath"), user.userFolder(DataKind::Fonts));
    store.writeString(QStringLiteral("HelpPath"), user.userFolder(DataKind::Help));
    store.writeString(QStringLiteral("LanguagesPath"), user.userFolder(DataKind::Languages));
    store.writeString(QStringLiteral("RhodesPath"), user.userFolder(DataKind::Rhodes));
    store.writeString(QStringLiteral("LibraryPath"), withoutSeparator(user.userFolder(DataKind::Library)));
    store.writeString(QStringLiteral("PicturesPath"), asFolder(pictures));
    store.writeString(QStringLiteral("PatternsPath"), asFolder(documents));
    store.writeString(QStringLiteral("SavePath"), asFolder(documents));
    store.writeString(QStringLiteral("DefaultColorTable"), QStringLiteral("DMC"));
    store.writeString(QStringLiteral("DefaultCharacterMap"), QStringLiteral("Quillmark Symbols"));
    store.writeString(QStringLiteral("DefaultLanguage"), QStringLiteral("english.lang"));
    store.writeString(QStringLiteral("InstallPath"), asFolder(QCoreApplication::applicationDirPath()));
    // Every language of either folder is installed; "english" is there even when its file is
    // missing.
    DataFolders both(dataDir, appData);
    QStringList languages = {QStringLiteral("english")};
    for (const DataFolders::Entry& f : both.list(DataKind::Languages, {QStringLiteral("*.lang")}))
        if (!languages.contains(QFileInfo(f.name).completeBaseName()))
            languages << QFileInfo(f.name).completeBaseName();
    store.replaceSubkeyList(QStringLiteral("Languages"), languages);
    store.sync();
}

QString checkDataFolders(const TStitch& stitch)
{
    // The fonts folder is not needed to run: without it the symbol font is not installed,
    // which start-up reports and goes on.
    const DataFolders folders = dataFolders(stitch);
    if (folderExists(folders.shippedFolder(DataKind::Palettes))
        && folderExists(folders.shippedFolder(DataKind::Characters)))
        return {};
    // The translation table's lookup without remembering the text (the state is read-only here).
    const QString text = QStringLiteral("Software was not installed properly. Please reinstall.");
    return stitch.Language.value(text, text);
}

namespace {

struct PathField
{
    DataKind kind;
    QString TStitch::*field;
};

// The settings' folder of each kind; the CMYK table shares the palettes' folder.
const PathField kPathFields[] = {
    {DataKind::Characters, &TStitch::CharactersPath}, {DataKind::Palettes, &TStitch::PalettesPath},
    {DataKind::Fonts, &TStitch::FontsPath},           {DataKind::Help, &TStitch::HelpPath},
    {DataKind::Languages, &TStitch::LanguagesPath},   {DataKind::Rhodes, &TStitch::RhodesPath},
    {DataKind::Library, &TStitch::libraryPath},
};

// The library folder value has no trailing separator, the others have one.
QString settingValue(DataKind kind, const QString& folder)
{
    return kind == DataKind::Library ? withoutSeparator(folder) : folder;
}

bool inFolder(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString p = asFolder(path);
    return p.startsWith(asFolder(folder));
}

} // namespace

void applyDataDirOverride(TStitch& stitch, const QString& dir)
{
    stitch.ShippedDataPath = asFolder(dir);
    const DataFolders user(QString(), DataFolders::defaultUserRoot());
    for (const PathField& f : kPathFields)
        stitch.*f.field = settingValue(f.kind, user.userFolder(f.kind));
}

void settleDataFolders(TStitch& stitch, const QString& shippedDir)
{
    const QString stored = stitch.ShippedDataPath;
    if (!shippedDir.isEmpty())
        stitch.ShippedDataPath = asFolder(shippedDir);
    // Every place shipped data may have been: the folder found now, the one the settings
    // named, the source tree's and the configured prefix's.
    const QStringList shippedPlaces = {stitch.ShippedDataPath, stored,
                                       QStringLiteral(QUILLMARK_SOURCE_DATA_DIR),
                                       QStringLiteral(QUILLMARK_INSTALL_DATA_DIR)};
    const DataFolders user(QString(), DataFolders::defaultUserRoot());
    for (const PathField& f : kPathFields) {
        QString& value = stitch.*f.field;
        bool shipped = value.isEmpty();
        for (const QString& place : shippedPlaces)
            shipped = shipped || inFolder(value, place);
        if (shipped)
            value = settingValue(f.kind, user.userFolder(f.kind));
    }
}

DataFolders dataFolders(const TStitch& stitch)
{
    DataFolders folders(stitch.ShippedDataPath, QString());
    for (const PathField& f : kPathFields)
        folders.setUserFolder(f.kind, stitch.*f.field);
    folders.setUserFolder(DataKind::Cmyk, stitch.PalettesPath);
    return folders;
}
