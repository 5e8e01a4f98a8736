// The settings store, reading and writing the general settings, and the first start that
// writes the installer's values.
#include "core/DataPaths.h"
#include "core/QuillError.h"
#include "core/SettingsStore.h"
#include "core/TStitch.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Tests the settings store and the code that reads, writes and first fills the general settings.
// The helpers give a test a fresh INI file and data folder under the test run's temporary root, so
// values never leak from one test into another. FirstRun builds the usual start:
// writeInstallerValues fills a new store from a data folder, then a TStitch loads it with
// ReadGeneralSettings. Later tests change that TStitch, write it back with WriteGeneralSettings,
// and reopen the file to see what reached disk. The store tests call sync before reopening, and
// the data-folder tests cover writeInstallerValues, checkDataFolders, applyDataDirOverride and
// findShippedDataDir.
const QString kNotInstalled = QStringLiteral("Software was not installed properly. Please reinstall.");
// The group path of the general values as raw QSettings sees the INI file. LineWidthNamesInAnyCase
// writes under this group to imitate a file left by another program, so the test only works while
// SettingsStore keeps its values at this same place.
const QString kGroup = QStringLiteral("SOFTWARE/Korvald/Quillmark/5/General");

// A fresh folder under the test run's temporary root.
QString freshDir(const QString& stem)
{
    // One counter is shared by all stems, so names never repeat within a run even across stems:
    // freshDir("settings") then freshDir("data") gives settings-1 then data-2.
    static int counter = 0;
    const QString dir = testsupport::tempRoot() + QStringLiteral("/%1-%2").arg(stem).arg(++counter);
    // mkpath also creates missing parents; its result is not checked, so a failure only shows
    // later when a store or file cannot be written there.
    QDir().mkpath(dir);
    return dir;
}

// A fresh INI file name of its own for each store.
QString freshIni() { return freshDir(QStringLiteral("settings")) + QStringLiteral("/Quillmark.ini"); }

// A data folder holding the given subfolders.
QString makeDataDir(const QStringList& subfolders)
{
    // With an empty list this is an existing but empty folder, which tests use as a data folder
    // lacking every required subfolder.
    const QString dir = freshDir(QStringLiteral("data"));
    for (const QString& s : subfolders)
        QDir(dir).mkpath(s);
    return dir;
}

// Names of the General key that equal `name` without regard to case.
QStringList variantsOf(const SettingsStore& store, const QString& name)
{
    // valueNames lists the spellings actually held, so matching without case shows how many
    // spellings of one value exist; the tests expect exactly one, proving a rewrite in new case
    // replaces rather than duplicates.
    QStringList out;
    for (const QString& n : store.valueNames())
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            out.append(n);
    return out;
}

// A store on a new INI file holding what the first start writes, and the stitch that read it.
struct FirstRun
{
    // Members initialize in declaration order, so ini and dataDir are ready before store opens the
    // file; moving store above ini would open an empty path.
    QString ini = freshIni();
    // palettes and characters are the two subfolders checkDataFolders needs (see
    // CheckDataFoldersNeedsPalettesAndCharacters); fonts completes the usual set.
    QString dataDir = makeDataDir(
        {QStringLiteral("palettes"), QStringLiteral("characters"), QStringLiteral("fonts")});
    SettingsStore store{ini};
    TStitch stitch;

    FirstRun()
    {
        // Must come before reading: ReadGeneralSettings throws QuillError when the key or
        // maxColors is missing, and this call writes maxColors as 600.
        writeInstallerValues(store, dataDir);
        // Reading also writes defaults back for absent or unreadable values, so after construction
        // the store holds those defaults as well as the installer's values.
        stitch.ReadGeneralSettings(store);
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The store

TEST(SettingsStore, CaseVariantsOfANameAreOneValue)
{
    const QString ini = freshIni();
    {
        // The inner scope destroys this store before the same file is reopened below.
        SettingsStore store(ini);
        store.writeInteger(QStringLiteral("MediumLines"), 33);
        EXPECT_EQ(store.readInteger(QStringLiteral("mediumLines")), 33);
        EXPECT_TRUE(store.valueExists(QStringLiteral("MEDIUMLINES")));
        // Writing under another spelling renames the stored value: afterwards only "mediumLines"
        // exists, not both it and "MediumLines".
        store.writeInteger(QStringLiteral("mediumLines"), 34);
        EXPECT_EQ(variantsOf(store, QStringLiteral("mediumlines")),
                  QStringList{QStringLiteral("mediumLines")});
        // Flushes to the file; asserted so that a failed write stops the test instead of letting
        // the reopened store read an old file.
        ASSERT_TRUE(store.sync());
    }
    SettingsStore reopened(ini);
    EXPECT_EQ(variantsOf(reopened, QStringLiteral("mediumlines")),
              QStringList{QStringLiteral("mediumLines")});
    EXPECT_EQ(reopened.readInteger(QStringLiteral("MediumLines")), 34);
    // Removal also matches without case, so the all-capitals name deletes the value stored as
    // "mediumLines".
    reopened.removeValue(QStringLiteral("MEDIUMLINES"));
    EXPECT_FALSE(reopened.valueExists(QStringLiteral("mediumLines")));
}

TEST(SettingsStore, TypedValuesSurviveTheFile)
{
    // A fixed local date-time with nonzero seconds, so the round trip must keep time down to the
    // second.
    const QDateTime when(QDate(2031, 2, 3), QTime(4, 5, 6));
    struct Case
    {
        const char* what;
        std::function<void(SettingsStore&)> write;
        std::function<void(const SettingsStore&)> check;
    };
    // Each case writes into an empty store and checks twice, first on the live store and then on a
    // store reopened from the synced file.
    const QList<Case> cases = {
        {"string with comma, backslash and quote",
         [](SettingsStore& s) { s.writeString("S", QStringLiteral("C:\\a, \"b\"; c=d")); },
         [](const SettingsStore& s) { EXPECT_EQ(s.readString("S"), QStringLiteral("C:\\a, \"b\"; c=d")); }},
        {"empty string exists", [](SettingsStore& s) { s.writeString("E", QString()); },
         [](const SettingsStore& s) { EXPECT_EQ(s.readString("E"), QString("")); }},
        {"negative integer", [](SettingsStore& s) { s.writeInteger("I", -2147483647 - 1); },
         [](const SettingsStore& s) { EXPECT_EQ(s.readInteger("I"), -2147483647 - 1); }},
        {"Boolean stored as 0/1",
         [](SettingsStore& s) {
             // Booleans are stored as the text "1" and "0", which is why readString returns them
             // as those digits below.
             s.writeBool("T", true);
             s.writeBool("F", false);
         },
         [](const SettingsStore& s) {
             EXPECT_EQ(s.readBool("T"), true);
             EXPECT_EQ(s.readBool("F"), false);
             EXPECT_EQ(s.readString("T"), QStringLiteral("1"));
             EXPECT_EQ(s.readString("F"), QStringLiteral("0"));
         }},
        {"date-time as ISO 8601", [when](SettingsStore& s) { s.writeDateTime("D", when); },
         [when](const SettingsStore& s) {
             EXPECT_EQ(s.readDateTime("D"), when);
             // readString returns an optional, hence the arrow; only the start is compared because
             // the ISO text may carry more after the seconds.
             EXPECT_TRUE(s.readString("D")->startsWith(QStringLiteral("2031-02-03T04:05:06")));
         }},
        {"text is not an integer, Boolean or date",
         [](SettingsStore& s) { s.writeString("X", QStringLiteral("many")); },
         [](const SettingsStore& s) {
             // Text that cannot be parsed reads as no value for every typed reader, not as zero,
             // false or a default time.
             EXPECT_FALSE(s.readInteger("X"));
             EXPECT_FALSE(s.readBool("X"));
             EXPECT_FALSE(s.readDateTime("X"));
         }},
        {"integer beyond 32 bits",
         [](SettingsStore& s) { s.writeString("Big", QStringLiteral("4294967296")); },
         [](const SettingsStore& s) { EXPECT_FALSE(s.readInteger("Big")); }},
        {"absent value", [](SettingsStore&) {},
         [](const SettingsStore& s) {
             // An absent name yields no value, which differs from the empty string case where the
             // value exists and reads as "".
             EXPECT_FALSE(s.readString("Nothing"));
             EXPECT_FALSE(s.valueExists("Nothing"));
         }},
    };
    // The smallest 32-bit case is spelled -2147483647 - 1 because 2147483648 as a literal does not
    // fit int before negation; "4294967296" does not fit 32 bits, so readInteger gives no value
    // instead of a wrapped number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString ini = freshIni();
        {
            SettingsStore store(ini);
            c.write(store);
            c.check(store);
            ASSERT_TRUE(store.sync());
        }
        // The check takes a const reference, so a temporary store opened on the same file can be
        // passed straight in.
        c.check(SettingsStore(ini));
    }
}

// Numeric subkey names come first in numeric order, then the others by name: 1, 2, 9, 10, a, b
// give one, two, nine, ten, ay, bee. Sorting as text would put "10" before "2".
TEST(SettingsStore, SubkeyListsNumericNamesInNumericOrder)
{
    const QString ini = freshIni();
    {
        SettingsStore store(ini);
        store.replaceSubkeyValues(
            QStringLiteral("LastFiles"),
            {{"2", "two"}, {"b", "bee"}, {"10", "ten"}, {"1", "one"}, {"a", "ay"}, {"9", "nine"}});
        ASSERT_TRUE(store.sync());
    }
    SettingsStore store(ini);
    EXPECT_EQ(store.subkeyStrings(QStringLiteral("LastFiles")),
              QStringList({"one", "two", "nine", "ten", "ay", "bee"}));
    // Subkey values are not values of the key itself.
    EXPECT_FALSE(store.valueExists(QStringLiteral("1")));

    // replaceSubkeyList numbers its entries from 1 and drops every earlier entry, so six values
    // become the single pair "1" = "x".
    store.replaceSubkeyList(QStringLiteral("LastFiles"), {"x"});
    EXPECT_EQ(store.subkeyValues(QStringLiteral("LastFiles")),
              (QList<SettingsStore::NamedValue>{{"1", "x"}}));
}

// The INI path lies under a regular file, so no folder can be made for it; sync must return false
// and leave a message in errorText.
TEST(SettingsStore, SyncReportsAFailedWrite)
{
    // The folder of the file is a plain file: nothing can be written there.
    const QString blocker = freshDir(QStringLiteral("blocked")) + QStringLiteral("/file");
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    SettingsStore store(blocker + QStringLiteral("/Quillmark.ini"));
    store.writeInteger(QStringLiteral("maxColors"), 600);
    EXPECT_FALSE(store.sync());
    EXPECT_FALSE(store.errorText().isEmpty());
}

// A disk that fills up while the file is written: the sync fails and the earlier file stays.
TEST(SettingsStore, AFullDiskKeepsTheEarlierFile)
{
    const QString ini = freshIni();
    SettingsStore store(ini);
    // 100 values of 40 characters make a file of more than 4000 bytes, so the 2000-byte limit set
    // later is sure to cut the next write short.
    for (int i = 0; i < 100; ++i)
        store.writeString(QStringLiteral("Value%1").arg(i), QString(40, QLatin1Char('a')));
    ASSERT_TRUE(store.sync());
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray earlier = file.readAll();
    file.close();
    ASSERT_GT(earlier.size(), 4000);

    for (int i = 0; i < 100; ++i)
        store.writeString(QStringLiteral("Value%1").arg(i), QString(40, QLatin1Char('b')));
    // Files of this process cannot grow past 2000 bytes, as on a nearly full disk.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    // The old limit is saved to restore it; only the soft limit is lowered, which needs no
    // privilege while it stays under the hard limit.
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 2000;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool synced = store.sync();
    // Limit and handler are restored right after sync, before the checks below open and read
    // files.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(synced);
    // The message names the file, so a user can tell which settings file could not be written.
    EXPECT_TRUE(store.errorText().contains(ini)) << store.errorText().toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file on disk is unchanged byte for byte, so the failed content never replaced it.
    EXPECT_EQ(file.readAll(), earlier);
    file.close();
    // The folder, hidden files included, holds only the INI file: the failed write left no partial
    // or temporary file behind.
    EXPECT_EQ(QDir(QFileInfo(ini).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(ini).fileName()});
}

TEST(SettingsStore, UserStoreIsTheUsersOwnFile)
{
    // The default constructor picks the per-user file; the test expects it under the run's
    // temporary root and ending in the folder and file names shown.
    SettingsStore store;
    EXPECT_TRUE(store.fileName().startsWith(testsupport::tempRoot())) << store.fileName().toStdString();
    EXPECT_TRUE(store.fileName().endsWith(QStringLiteral("Korvald/Quillmark.ini")));
}

// ---------------------------------------------------------------------------------------------
// Reading and writing the general settings

TEST(GeneralSettings, FirstRunWritesEveryDefaultAndReadsIt)
{
    FirstRun run;
    const TStitch& s = run.stitch;
    // Turns integer and Boolean fields into text, so a Boolean true compares as "1", the same form
    // the store writes.
    auto num = [](qint32 v) { return QString::number(v); };
    struct Row
    {
        const char* name;
        QString stored;
        std::function<QString(const TStitch&)> field;
    };
    // Each row names the stored value, its expected text and the field it loads into;
    // "backStitchLines" is found whatever its stored spelling, since reading matches names without
    // case.
    const QList<Row> rows = {
        {"DefaultTitle", "", [](const TStitch& t) { return t.DefaultTitle; }},
        {"SubTitle", "Created with KORVALD Quillmark", [](const TStitch& t) { return t.SubTitle; }},
        {"LegendDistance", "5", [&](const TStitch& t) { return num(t.LegendDistance); }},
        {"LabelGridHor", "10", [&](const TStitch& t) { return num(t.LabelGridHor); }},
        {"LabelGridVert", "27", [&](const TStitch& t) { return num(t.LabelGridVert); }},
        {"LabelBorderLeft", "40", [&](const TStitch& t) { return num(t.LabelBorderLeft); }},
        {"LabelBorderTop", "135", [&](const TStitch& t) { return num(t.LabelBorderTop); }},
        {"LabelBorderRight", "40", [&](const TStitch& t) { return num(t.LabelBorderRight); }},
        {"LabelBorderBottom", "135", [&](const TStitch& t) { return num(t.LabelBorderBottom); }},
        {"LabelWidth", "178", [&](const TStitch& t) { return num(t.LabelWidth); }},
        {"LabelHeight", "100", [&](const TStitch& t) { return num(t.LabelHeight); }},
        {"PrintPosLeft", "0", [&](const TStitch& t) { return num(t.PrintPosLeft); }},
        {"PrintPosTop", "0", [&](const TStitch& t) { return num(t.PrintPosTop); }},
        {"CheckForUpdates", "1", [&](const TStitch& t) { return num(t.checkForUpdates); }},
        {"ThickLines", "50", [&](const TStitch& t) { return num(t.thickLines); }},
        {"MediumLines", "20", [&](const TStitch& t) { return num(t.mediumLines); }},
        {"ThinLines", "1", [&](const TStitch& t) { return num(t.thinLines); }},
        {"backStitchLines", "60", [&](const TStitch& t) { return num(t.backstitchLines); }},
        {"SymbolSize", "100", [&](const TStitch& t) { return num(t.symbolSize); }},
        {"BorderLeft", "15", [&](const TStitch& t) { return num(t.print.BorderLeft); }},
        {"BorderTop", "15", [&](const TStitch& t) { return num(t.print.BorderTop); }},
        {"BorderRight", "10", [&](const TStitch& t) { return num(t.print.BorderRight); }},
        {"BorderBottom", "15", [&](const TStitch& t) { return num(t.print.BorderBottom); }},
        {"AllowQuarterOverCross", "0", [&](const TStitch& t) { return num(t.AllowQuarterOverCross); }},
        {"BookInfo", "", [](const TStitch& t) { return t.BookInfo; }},
        {"BagSize", "200", [&](const TStitch& t) { return num(t.BagSize); }},
        {"JPEGWidth", "900", [&](const TStitch& t) { return num(t.print.JPEGWidth); }},
        {"JPEGHeight", "800", [&](const TStitch& t) { return num(t.print.JPEGHeight); }},
        {"JPEGGrid", "20", [&](const TStitch& t) { return num(t.print.JPEGGrid); }},
        {"JPEGQuality", "70", [&](const TStitch& t) { return num(t.print.JPEGQuality); }},
        {"PaletteView", "0", [&](const TStitch& t) { return num(t.PaletteView); }},
    };
    SettingsStore reopened(run.ini);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.field(s), r.stored);
        // Every default must be both in the field and in the file, so ReadGeneralSettings writes
        // defaults as well as reading them.
        EXPECT_EQ(reopened.readString(r.name), r.stored);
    }
    // The first read writes an update-check date when none is stored;
    // UpdateCheckDueOnceItsDateHasPassed pins it to 24 hours ahead.
    EXPECT_TRUE(reopened.readDateTime(QStringLiteral("CheckForUpdatesDate")));

    // The installer's values arrive in their fields.
    EXPECT_EQ(s.maxColors, 600);
    // The shipped and palette folders end in a slash, while libraryPath at the next line does not.
    EXPECT_EQ(s.ShippedDataPath, run.dataDir + QStringLiteral("/"));
    EXPECT_EQ(s.PalettesPath, DataFolders::defaultUserRoot() + QStringLiteral("/palettes/"));
    EXPECT_EQ(s.libraryPath, DataFolders::defaultUserRoot() + QStringLiteral("/library"));
    EXPECT_EQ(s.defaultPalette, QStringLiteral("DMC"));
    EXPECT_EQ(s.defaultCharacters, QStringLiteral("Quillmark Symbols"));
    EXPECT_EQ(s.DefaultLanguage, QStringLiteral("english.lang"));
    // Language names are kept without the ".lang" ending; the FirstRun data folder has no
    // languages subfolder, leaving english alone.
    EXPECT_EQ(s.InstalledLanguages, QStringList{QStringLiteral("english")});
    EXPECT_TRUE(s.RecentFiles.isEmpty());
}

TEST(GeneralSettings, StringsWithoutDefaultStayAbsent)
{
    const QString ini = freshIni();
    // A store holding only maxColors, the least that reading accepts without throwing.
    SettingsStore store(ini);
    store.writeInteger(QStringLiteral("maxColors"), 250);
    TStitch stitch;
    stitch.ReadGeneralSettings(store);
    EXPECT_EQ(stitch.maxColors, 250);
    for (const char* name : {"AppDataPath", "CharactersPath", "PalettesPath", "FontsPath", "HelpPath",
                             "LanguagesPath", "LibraryPath", "DefaultCharacterMap", "DefaultColorTable",
                             "DefaultLanguage", "PicturesPath", "PatternsPath", "RhodesPath", "SavePath"}) {
        SCOPED_TRACE(name);
        // Reading writes no value for these names, since they have no default to write.
        EXPECT_FALSE(store.valueExists(name));
    }
    // The current (empty) installation folder is written.
    EXPECT_EQ(store.readString(QStringLiteral("InstallPath")), QString(""));
}

TEST(GeneralSettings, UnreadableValueTakesItsDefault)
{
    SettingsStore store(freshIni());
    store.writeInteger(QStringLiteral("maxColors"), 600);
    // "far" and "maybe" are not an integer or a Boolean, so reading treats them as absent.
    store.writeString(QStringLiteral("LegendDistance"), QStringLiteral("far"));
    store.writeString(QStringLiteral("CheckForUpdates"), QStringLiteral("maybe"));
    TStitch stitch;
    stitch.ReadGeneralSettings(store);
    // Both fall back to their defaults, 5 and true, and the defaults replace the bad text in the
    // store as "5" and "1".
    EXPECT_EQ(stitch.LegendDistance, 5);
    EXPECT_TRUE(stitch.checkForUpdates);
    EXPECT_EQ(store.readString(QStringLiteral("LegendDistance")), QStringLiteral("5"));
    EXPECT_EQ(store.readString(QStringLiteral("CheckForUpdates")), QStringLiteral("1"));
}

TEST(GeneralSettings, LineWidthNamesInAnyCase)
{
    struct Case
    {
        const char* stored;
        // A pointer to member lets one loop check either field through stitch.*c.field.
        qint32 TStitch::*field;
        const char* written;
    };
    const QList<Case> cases = {
        {"MediumLines", &TStitch::mediumLines, "mediumLines"},
        {"mediumLines", &TStitch::mediumLines, "mediumLines"},
        {"MEDIUMLINES", &TStitch::mediumLines, "mediumLines"},
        {"backStitchLines", &TStitch::backstitchLines, "BackStitchLines"},
        {"BackStitchLines", &TStitch::backstitchLines, "BackStitchLines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString ini = freshIni();
        {
            // The store as another program left it, spelled its own way.
            QSettings raw(ini, QSettings::IniFormat);
            raw.setValue(kGroup + "/maxColors", 600);
            raw.setValue(kGroup + "/" + c.stored, 33);
        }
        SettingsStore store(ini);
        TStitch stitch;
        stitch.ReadGeneralSettings(store);
        // Any spelling is read, and reading keeps the stored spelling as it was (checked at the
        // next assertion).
        EXPECT_EQ(stitch.*c.field, 33);
        EXPECT_EQ(variantsOf(store, c.stored), QStringList{QString(c.stored)});

        stitch.*c.field = 44;
        // Writing renames to the writer's spelling: "MEDIUMLINES" = 33 becomes only "mediumLines"
        // = 44, and "backStitchLines" becomes "BackStitchLines". The file is reopened directly
        // because a failed write throws, as WritingReportsAStoreThatCannotBeWritten shows.
        stitch.WriteGeneralSettings(store);
        SettingsStore reopened(ini);
        EXPECT_EQ(variantsOf(reopened, c.stored), QStringList{QString(c.written)});
        EXPECT_EQ(reopened.readInteger(c.written), 44);
    }
}

TEST(GeneralSettings, OnlyTheWrittenValuesGoBack)
{
    struct Row
    {
        const char* name;
        bool written;
        std::function<void(TStitch&)> change;
        std::function<QString(const TStitch&)> field;
    };
    auto num = [](qint32 v) { return QString::number(v); };
    // Rows with written true must come back changed; rows with false are installer values,
    // maxColors, folder paths and JPEG sizes, which writing leaves as stored even when the field
    // changed.
    const QList<Row> rows = {
        {"DefaultCharacterMap", true, [](TStitch& t) { t.defaultCharacters = "Other"; },
         [](const TStitch& t) { return t.defaultCharacters; }},
        {"DefaultColorTable", true, [](TStitch& t) { t.defaultPalette = "Anchor"; },
         [](const TStitch& t) { return t.defaultPalette; }},
        {"DefaultTitle", true, [](TStitch& t) { t.DefaultTitle = "Untitled"; },
         [](const TStitch& t) { return t.DefaultTitle; }},
        {"SubTitle", true, [](TStitch& t) { t.SubTitle = "Mine, all mine"; },
         [](const TStitch& t) { return t.SubTitle; }},
        {"LibraryPath", true, [](TStitch& t) { t.libraryPath = "/lib/x"; },
         [](const TStitch& t) { return t.libraryPath; }},
        {"PicturesPath", true, [](TStitch& t) { t.PicturesPath = "/p/"; },
         [](const TStitch& t) { return t.PicturesPath; }},
        {"PatternsPath", true, [](TStitch& t) { t.PatternsPath = "/q/"; },
         [](const TStitch& t) { return t.PatternsPath; }},
        {"SavePath", true, [](TStitch& t) { t.SavePath = "/s/"; },
         [](const TStitch& t) { return t.SavePath; }},
        {"DefaultLanguage", true, [](TStitch& t) { t.DefaultLanguage = "deutsch"; },
         [](const TStitch& t) { return t.DefaultLanguage; }},
        {"ThickLines", true, [](TStitch& t) { t.thickLines = 51; },
         [&](const TStitch& t) { return num(t.thickLines); }},
        {"ThinLines", true, [](TStitch& t) { t.thinLines = 2; },
         [&](const TStitch& t) { return num(t.thinLines); }},
        {"SymbolSize", true, [](TStitch& t) { t.symbolSize = 90; },
         [&](const TStitch& t) { return num(t.symbolSize); }},
        {"BorderLeft", true, [](TStitch& t) { t.print.BorderLeft = 1; },
         [&](const TStitch& t) { return num(t.print.BorderLeft); }},
        {"BorderTop", true, [](TStitch& t) { t.print.BorderTop = 2; },
         [&](const TStitch& t) { return num(t.print.BorderTop); }},
        {"BorderRight", true, [](TStitch& t) { t.print.BorderRight = 3; },
         [&](const TStitch& t) { return num(t.print.BorderRight); }},
        {"BorderBottom", true, [](TStitch& t) { t.print.BorderBottom = 4; },
         [&](const TStitch& t) { return num(t.print.BorderBottom); }},
        {"LabelGridHor", true, [](TStitch& t) { t.LabelGridHor = 11; },
         [&](const TStitch& t) { return num(t.LabelGridHor); }},
        {"LabelGridVert", true, [](TStitch& t) { t.LabelGridVert = 12; },
         [&](const TStitch& t) { return num(t.LabelGridVert); }},
        {"LabelBorderLeft", true, [](TStitch& t) { t.LabelBorderLeft = 13; },
         [&](const TStitch& t) { return num(t.LabelBorderLeft); }},
        {"LabelBorderTop", true, [](TStitch& t) { t.LabelBorderTop = 14; },
         [&](const TStitch& t) { return num(t.LabelBorderTop); }},
        {"LabelBorderRight", true, [](TStitch& t) { t.LabelBorderRight = 15; },
         [&](const TStitch& t) { return num(t.LabelBorderRight); }},
        {"LabelBorderBottom", true, [](TStitch& t) { t.LabelBorderBottom = 16; },
         [&](const TStitch& t) { return num(t.LabelBorderBottom); }},
        {"LabelWidth", true, [](TStitch& t) { t.LabelWidth = 17; },
         [&](const TStitch& t) { return num(t.LabelWidth); }},
        {"LabelHeight", true, [](TStitch& t) { t.LabelHeight = 18; },
         [&](const TStitch& t) { return num(t.LabelHeight); }},
        {"AllowQuarterOverCross", true, [](TStitch& t) { t.AllowQuarterOverCross = true; },
         [&](const TStitch& t) { return num(t.AllowQuarterOverCross); }},
        {"CheckForUpdates", true, [](TStitch& t) { t.checkForUpdates = false; },
         [&](const TStitch& t) { return num(t.checkForUpdates); }},
        {"BookInfo", true, [](TStitch& t) { t.BookInfo = "line 1\nline 2"; },
         [](const TStitch& t) { return t.BookInfo; }},
        {"PrintPosLeft", true, [](TStitch& t) { t.PrintPosLeft = -3; },
         [&](const TStitch& t) { return num(t.PrintPosLeft); }},
        {"PrintPosTop", true, [](TStitch& t) { t.PrintPosTop = 7; },
         [&](const TStitch& t) { return num(t.PrintPosTop); }},
        {"BagSize", true, [](TStitch& t) { t.BagSize = 500; },
         [&](const TStitch& t) { return num(t.BagSize); }},
        {"LegendDistance", true, [](TStitch& t) { t.LegendDistance = 9; },
         [&](const TStitch& t) { return num(t.LegendDistance); }},
        {"PaletteView", true, [](TStitch& t) { t.PaletteView = 3; },
         [&](const TStitch& t) { return num(t.PaletteView); }},
        {"maxColors", false, [](TStitch& t) { t.maxColors = 7; },
         [&](const TStitch& t) { return num(t.maxColors); }},
        {"AppDataPath", false, [](TStitch& t) { t.PathData = "/elsewhere/"; },
         [](const TStitch& t) { return t.PathData; }},
        {"CharactersPath", false, [](TStitch& t) { t.CharactersPath = "/c/"; },
         [](const TStitch& t) { return t.CharactersPath; }},
        {"PalettesPath", false, [](TStitch& t) { t.PalettesPath = "/p/"; },
         [](const TStitch& t) { return t.PalettesPath; }},
        {"FontsPath", false, [](TStitch& t) { t.FontsPath = "/f/"; },
         [](const TStitch& t) { return t.FontsPath; }},
        {"HelpPath", false, [](TStitch& t) { t.HelpPath = "/h/"; },
         [](const TStitch& t) { return t.HelpPath; }},
        {"LanguagesPath", false, [](TStitch& t) { t.LanguagesPath = "/l/"; },
         [](const TStitch& t) { return t.LanguagesPath; }},
        {"RhodesPath", false, [](TStitch& t) { t.RhodesPath = "/r/"; },
         [](const TStitch& t) { return t.RhodesPath; }},
        {"InstallPath", false, [](TStitch& t) { t.InstallPath = "/i/"; },
         [](const TStitch& t) { return t.InstallPath; }},
        {"JPEGWidth", false, [](TStitch& t) { t.print.JPEGWidth = 1; },
         [&](const TStitch& t) { return num(t.print.JPEGWidth); }},
        {"JPEGHeight", false, [](TStitch& t) { t.print.JPEGHeight = 2; },
         [&](const TStitch& t) { return num(t.print.JPEGHeight); }},
        {"JPEGGrid", false, [](TStitch& t) { t.print.JPEGGrid = 3; },
         [&](const TStitch& t) { return num(t.print.JPEGGrid); }},
        {"JPEGQuality", false, [](TStitch& t) { t.print.JPEGQuality = 4; },
         [&](const TStitch& t) { return num(t.print.JPEGQuality); }},
    };
    FirstRun run;
    // A second TStitch loaded from the same store before any change records what the file held, to
    // compare the unwritten rows against.
    TStitch original;
    original.ReadGeneralSettings(run.store);
    for (const Row& r : rows)
        r.change(run.stitch);
    run.stitch.WriteGeneralSettings(run.store);

    SettingsStore reopened(run.ini);
    TStitch again;
    again.ReadGeneralSettings(reopened);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Written rows expect the changed field, the others the value read before the change.
        const QString expected = r.written ? r.field(run.stitch) : r.field(original);
        // Each change must differ from the original, or a row would pass whether it was written or
        // not.
        EXPECT_NE(r.field(run.stitch), r.field(original)) << "the change must be visible";
        EXPECT_EQ(r.field(again), expected);
    }
}

TEST(GeneralSettings, RecentFilesKeepTheirOrder)
{
    // Names take letters a to l, so twelve files give entries numbered 1 to 12; past 9, only
    // numeric order keeps "10" after "9".
    auto files = [](int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out.append(QStringLiteral("/designs/file %1.qvxp").arg(char('a' + i)));
        return out;
    };
    for (int n : {0, 3, 12}) {
        SCOPED_TRACE(n);
        FirstRun run;
        run.stitch.RecentFiles = files(n);
        run.stitch.WriteGeneralSettings(run.store);

        SettingsStore reopened(run.ini);
        // Recent files live in the LastFiles subkey as pairs named "1" to n, in list order.
        const QList<SettingsStore::NamedValue> stored = reopened.subkeyValues(QStringLiteral("LastFiles"));
        // Asserted so the loop below never indexes past a shorter list.
        ASSERT_EQ(stored.size(), n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(stored.at(i), SettingsStore::NamedValue(QString::number(i + 1), files(n).at(i)));
        TStitch again;
        again.ReadGeneralSettings(reopened);
        // Reading back rebuilds the same order; n = 0 checks that an empty list reads as empty.
        EXPECT_EQ(again.RecentFiles, files(n));
    }
}

TEST(GeneralSettings, AShrunkRecentListStaysShrunk)
{
    FirstRun run;
    run.stitch.RecentFiles = {"/a", "/b", "/c", "/d", "/e"};
    run.stitch.WriteGeneralSettings(run.store);
    // Shrinking from five names to two must also remove entries 3 to 5, or reading would bring
    // back "/c", "/d" and "/e".
    run.stitch.RecentFiles = {"/e", "/a"};
    run.stitch.WriteGeneralSettings(run.store);

    SettingsStore reopened(run.ini);
    TStitch again;
    again.ReadGeneralSettings(reopened);
    EXPECT_EQ(again.RecentFiles, QStringList({"/e", "/a"}));
}

TEST(GeneralSettings, ReadingFailsWithoutKeyOrMaxColors)
{
    struct Case
    {
        const char* what;
        std::function<void(SettingsStore&)> fill;
        QString message;
    };
    // The first two cases give the not-installed message: a store holding only the LastFiles
    // subkey counts as no key. The other two name maxColors, whether it is missing or "lots" under
    // the name "MaxColors", found without case but not a number.
    const QList<Case> cases = {
        {"no key at all", [](SettingsStore&) {}, QStringLiteral("nicht richtig installiert")},
        {"only recent files", [](SettingsStore& s) { s.replaceSubkeyList("LastFiles", {"/a"}); },
         QStringLiteral("nicht richtig installiert")},
        {"no maxColors", [](SettingsStore& s) { s.writeString("SubTitle", "x"); },
         QStringLiteral("maxColors")},
        {"maxColors not a number", [](SettingsStore& s) { s.writeString("MaxColors", "lots"); },
         QStringLiteral("maxColors")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore store(freshIni());
        c.fill(store);
        TStitch stitch;
        // Language maps the English text to a translation; translated() is expected to return the
        // mapped text, so the expected words come from this entry.
        stitch.Language.insert(kNotInstalled, QStringLiteral("Software nicht richtig installiert."));
        try {
            stitch.ReadGeneralSettings(store);
            // ADD_FAILURE records the failure and lets the loop go on; an exception of another
            // type escapes the try and fails the whole test.
            ADD_FAILURE() << "reading succeeded";
        } catch (const QuillError& e) {
            // The message is translated where it is shown.
            EXPECT_TRUE(e.translated(stitch).contains(c.message)) << e.translated(stitch).toStdString();
        }
    }
}

TEST(GeneralSettings, WritingReportsAStoreThatCannotBeWritten)
{
    const QString blocker = freshDir(QStringLiteral("blocked")) + QStringLiteral("/file");
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    SettingsStore store(blocker + QStringLiteral("/Quillmark.ini"));
    TStitch stitch;
    // Writing syncs and turns a failed write into QuillError instead of returning quietly.
    EXPECT_THROW(stitch.WriteGeneralSettings(store), QuillError);
}

TEST(GeneralSettings, UpdateCheckDueOnceItsDateHasPassed)
{
    const QDateTime now = QDateTime::currentDateTime();
    struct Case
    {
        const char* what;
        std::optional<QString> stored; // nothing: the value is absent
        bool checkForUpdates;
        bool due;
        bool rewritten; // the date becomes now + 24 hours
    };
    // Stored as text made from now, so readable cases can be compared with the exact stored string
    // afterwards.
    const QString past = now.addDays(-1).toString(Qt::ISODate);
    const QString future = now.addDays(3).toString(Qt::ISODate);
    // A past date makes the check due only when checking is on; a future date is not due. An
    // absent or unreadable date is not due and is rewritten 24 hours ahead.
    const QList<Case> cases = {
        {"past, checking on", past, true, true, false},
        {"past, checking off", past, false, false, false},
        {"future, checking on", future, true, false, false},
        {"absent", std::nullopt, true, false, true},
        {"unreadable", QStringLiteral("someday"), true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore store(freshIni());
        store.writeInteger(QStringLiteral("maxColors"), 600);
        // writeBool stores 0 or 1, which reading accepts for CheckForUpdates.
        store.writeBool(QStringLiteral("CheckForUpdates"), c.checkForUpdates);
        if (c.stored)
            store.writeString(QStringLiteral("CheckForUpdatesDate"), *c.stored);
        TStitch stitch;
        stitch.ReadGeneralSettings(store);
        EXPECT_EQ(stitch.updateCheckDue, c.due);
        const std::optional<QDateTime> date = store.readDateTime(QStringLiteral("CheckForUpdatesDate"));
        // In every case a readable date is stored after reading, either the original or the
        // rewritten one.
        ASSERT_TRUE(date);
        if (c.rewritten)
            EXPECT_LE(std::abs(date->secsTo(now.addSecs(24 * 3600))), 60);
        else
            EXPECT_EQ(store.readString(QStringLiteral("CheckForUpdatesDate")), c.stored);
    }
}

// ---------------------------------------------------------------------------------------------
// First start and data folders

TEST(DataPaths, InstallerValuesNameTheShippedFolderAndTheUsersFolders)
{
    const QString dataDir = makeDataDir({});
    SettingsStore store(freshIni());
    writeInstallerValues(store, dataDir);
    ASSERT_TRUE(store.keyExists());

    // InstallPath is the program's own folder with a trailing slash.
    const QString program = QCoreApplication::applicationDirPath() + u'/';
    const QString user = DataFolders::defaultUserRoot();
    // The user root must lie under the temporary root, so the test never writes into a real user's
    // folders.
    ASSERT_TRUE(user.startsWith(testsupport::tempRoot()));
    const QList<std::pair<const char*, QString>> expected = {
        {"ShippedDataPath", dataDir + "/"},
        {"CharactersPath", user + "/characters/"},
        {"PalettesPath", user + "/palettes/"},
        {"FontsPath", user + "/fonts/"},
        {"HelpPath", user + "/help/"},
        {"LanguagesPath", user + "/languages/"},
        {"RhodesPath", user + "/rhodes/"},
        {"LibraryPath", user + "/library"},
        {"DefaultColorTable", "DMC"},
        {"DefaultCharacterMap", "Quillmark Symbols"},
        {"DefaultLanguage", "english.lang"},
        {"InstallPath", program},
        {"maxColors", "600"},
    };
    for (const auto& [name, value] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(store.readString(name), value);
    }
    // These per-user folders have no fixed names in the test, so only their place under the
    // temporary root and trailing slash are checked.
    for (const char* name : {"AppDataPath", "PicturesPath", "PatternsPath", "SavePath"}) {
        SCOPED_TRACE(name);
        const QString v = store.readString(name).value_or(QString());
        EXPECT_TRUE(v.startsWith(testsupport::tempRoot())) << v.toStdString();
        EXPECT_TRUE(v.endsWith(u'/')) << v.toStdString();
    }
    // The data folder has no languages subfolder, so only english is recorded.
    EXPECT_EQ(store.subkeyStrings(QStringLiteral("Languages")), QStringList{QStringLiteral("english")});
}

TEST(DataPaths, EveryShippedLanguageIsInstalled)
{
    const QString dataDir = makeDataDir({QStringLiteral("languages")});
    // Each QFile closes when it leaves scope, leaving empty files; notes.txt lacks the ".lang"
    // ending and must be ignored.
    for (const char* name : {"francais.lang", "deutsch.lang", "english.lang", "notes.txt"}) {
        QFile f(dataDir + QStringLiteral("/languages/") + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SettingsStore store(freshIni());
    writeInstallerValues(store, dataDir);
    // english comes first, then the others by name, although the files were made in the opposite
    // order.
    EXPECT_EQ(
        store.subkeyStrings(QStringLiteral("Languages")),
        (QStringList{QStringLiteral("english"), QStringLiteral("deutsch"), QStringLiteral("francais")}));
}

TEST(DataPaths, InstallerValuesNeverReplaceAnExistingStore)
{
    SettingsStore store(freshIni());
    store.writeInteger(QStringLiteral("maxColors"), 100);
    writeInstallerValues(store, makeDataDir({}));
    // An existing store keeps its only value: the installer adds nothing and maxColors stays 100.
    EXPECT_EQ(store.valueNames(), QStringList{QStringLiteral("maxColors")});
    EXPECT_EQ(store.readInteger(QStringLiteral("maxColors")), 100);

    // Without a data folder nothing is written, so a later start can still set the store up.
    SettingsStore empty(freshIni());
    writeInstallerValues(empty, QString());
    // An empty data folder name writes nothing, not even the key, so keyExists stays false.
    EXPECT_FALSE(empty.keyExists());
}

TEST(DataPaths, CheckDataFoldersNeedsPalettesAndCharacters)
{
    struct Case
    {
        const char* what;
        QStringList present;
        bool dataDirExists;
        bool ok;
    };
    // checkDataFolders returns an empty string when the folders are fine, else the translated
    // not-installed text.
    const QList<Case> cases = {
        {"all three", {"palettes", "characters", "fonts"}, true, true},
        // Without fonts only the symbol font cannot be installed, which start-up reports.
        {"no fonts", {"palettes", "characters"}, true, true},
        {"no palettes", {"characters", "fonts", "help"}, true, false},
        {"no characters", {"palettes", "fonts"}, true, false},
        {"no data folder", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString dataDir = makeDataDir(c.present);
        if (!c.dataDirExists) {
            // The folder is removed and the name changed, so the path names nothing on disk.
            QDir(dataDir).removeRecursively();
            dataDir += QStringLiteral("-missing");
        }
        SettingsStore store(freshIni());
        writeInstallerValues(store, dataDir);
        TStitch stitch;
        stitch.ReadGeneralSettings(store);
        // The translation goes in after reading and before checking, since checkDataFolders
        // translates its message.
        stitch.Language.insert(kNotInstalled, QStringLiteral("Nicht installiert."));
        EXPECT_EQ(checkDataFolders(stitch), c.ok ? QString() : QStringLiteral("Nicht installiert."));
    }

    // An empty folder value is no folder (not the current folder).
    TStitch blank;
    const QString before = QDir::currentPath();
    // The current folder holds every required subfolder, so a check that resolved an empty path
    // against it would pass wrongly.
    QDir::setCurrent(makeDataDir({"palettes", "characters", "fonts"}));
    // blank has no translations, so the message comes back as the English text itself.
    EXPECT_EQ(checkDataFolders(blank), kNotInstalled);
    // Restores the current folder for later tests; reached even if the check above fails, since
    // EXPECT does not stop the test.
    QDir::setCurrent(before);
}

TEST(DataPaths, DataDirOverrideWinsOverTheSettings)
{
    FirstRun run;
    const QString dir = makeDataDir({"palettes", "characters", "fonts"});
    // The settings point at a folder that has since gone, and the user's folders elsewhere.
    QDir(run.dataDir).removeRecursively();
    // With the shipped folder gone, the check first reports a problem.
    ASSERT_FALSE(checkDataFolders(run.stitch).isEmpty());
    // Moving the palettes path elsewhere shows the override also resets the user's folders, not
    // only the shipped one.
    run.stitch.PalettesPath = makeDataDir({}) + u'/';

    // DIR is the shipped folder; the user's folders are those of the user's data home.
    applyDataDirOverride(run.stitch, dir);
    const TStitch& s = run.stitch;
    const QString user = DataFolders::defaultUserRoot();
    const QList<std::pair<QString, QString>> expected = {
        {s.ShippedDataPath, dir + "/"},        {s.CharactersPath, user + "/characters/"},
        {s.PalettesPath, user + "/palettes/"}, {s.FontsPath, user + "/fonts/"},
        {s.HelpPath, user + "/help/"},         {s.LanguagesPath, user + "/languages/"},
        {s.RhodesPath, user + "/rhodes/"},     {s.libraryPath, user + "/library"},
    };
    for (const auto& [actual, want] : expected)
        EXPECT_EQ(actual, want);
    // After the override the check reports nothing again.
    EXPECT_EQ(checkDataFolders(s), QString());
}

TEST(DataPaths, ProgramsInTheBuildTreeFindTheSourceTreesData)
{
    // Skipped rather than failed when the tree ships no data folder.
    if (!QDir(testsupport::shippedDataDir()).exists())
        GTEST_SKIP() << "no shipped data folder in this tree";
    // The path found is compared in its cleaned form, without trailing slashes or dot segments.
    EXPECT_EQ(findShippedDataDir(), QDir::cleanPath(testsupport::shippedDataDir()));
}
