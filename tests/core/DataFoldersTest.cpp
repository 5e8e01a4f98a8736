// The two layers of data folders: the user's file of a name wins, every write goes to the
// user's folder, and removing the user's file brings the shipped one back.
#include "core/DataFolders.h"
#include "core/DataPaths.h"
#include "core/TStitch.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Each call makes a new directory under the test temp root, named from the stem and a running
// counter. For example, the first "shipped" call gives "shipped-1" and a later "user" call gives
// "user-2", so fixtures in one run never share files.
QString freshDir(const QString& stem)
{
    static int counter = 0;
    const QString dir = testsupport::tempRoot() + QStringLiteral("/%1-%2").arg(stem).arg(++counter);
    QDir().mkpath(dir);
    return dir;
}

// The parent folders are made first because the fixture writes into kind subfolders that do not
// exist yet. The assertion returns only from this helper, not from the calling test.
void put(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A missing or unreadable file gives an empty array instead of a failure, so a test can compare
// the result directly.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The shipped folder holds two palettes, one non-palette file and one help page. The user root
// sits one level below a fresh directory and is not created here, so the tests can check that
// writing creates it.
struct TwoLayers
{
    QString shipped = freshDir(QStringLiteral("shipped"));
    QString user = freshDir(QStringLiteral("user")) + QStringLiteral("/Quillmark");
    // Members are initialised in declaration order, so both paths are set before the DataFolders
    // is built from them.
    DataFolders folders{shipped, user};

    TwoLayers()
    {
        put(shipped + "/palettes/DMC.ctb", "shipped DMC");
        put(shipped + "/palettes/Anchor.ctb", "shipped Anchor");
        // This file must be left out by a "*.ctb" filter when palettes are listed.
        put(shipped + "/palettes/notes.txt", "not a palette");
        put(shipped + "/help/english/index.html", "shipped page");
    }
};

} // namespace

TEST(DataFolders, ReadsTheUsersFileFirstAndWritesOnlyThere)
{
    TwoLayers t;
    const DataFolders& f = t.folders;
    EXPECT_EQ(f.shippedFolder(DataKind::Palettes), t.shipped + "/palettes/");
    EXPECT_EQ(f.userFolder(DataKind::Palettes), t.user + "/palettes/");
    // The CMYK table lives with the palettes.
    EXPECT_EQ(f.userFolder(DataKind::Cmyk), f.userFolder(DataKind::Palettes));
    // With no user copy, the read falls through to the shipped file. A name found in neither
    // folder gives an empty path.
    EXPECT_EQ(f.readPath(DataKind::Palettes, "DMC.ctb"), t.shipped + "/palettes/DMC.ctb");
    EXPECT_TRUE(f.readPath(DataKind::Palettes, "Madeira.ctb").isEmpty());

    // Writing makes the user's folder and never names the shipped file.
    ASSERT_FALSE(QDir(f.userFolder(DataKind::Palettes)).exists());
    // writePath must create the user's palette folder, because the line above checked that it was
    // absent.
    const QString target = f.writePath(DataKind::Palettes, "DMC.ctb");
    EXPECT_EQ(target, t.user + "/palettes/DMC.ctb");
    EXPECT_TRUE(QDir(f.userFolder(DataKind::Palettes)).exists());
    put(target, "user's DMC");
    EXPECT_EQ(f.readPath(DataKind::Palettes, "DMC.ctb"), target);
    EXPECT_TRUE(f.isUserFile(DataKind::Palettes, "DMC.ctb"));
    // Both layers now hold DMC.ctb, so both queries are true while reads go to the user's copy.
    // The shipped file's bytes stay as they were.
    EXPECT_TRUE(f.isShippedFile(DataKind::Palettes, "DMC.ctb"));
    EXPECT_EQ(contents(t.shipped + "/palettes/DMC.ctb"), "shipped DMC");

    // Removing the user's copy brings the shipped file back.
    ASSERT_TRUE(QFile::remove(target));
    EXPECT_EQ(f.readPath(DataKind::Palettes, "DMC.ctb"), t.shipped + "/palettes/DMC.ctb");

    // Names below the kind's folder (help pages per language), never outside it.
    EXPECT_EQ(f.readPath(DataKind::Help, "english/index.html"), t.shipped + "/help/english/index.html");
    EXPECT_EQ(f.writePath(DataKind::Help, "english/index.html"), t.user + "/help/english/index.html");
    EXPECT_TRUE(QDir(t.user + "/help/english").exists());
    // Escapes through a parent folder, an absolute path, an empty name and a nested escape each
    // give an empty path, both for reading and for writing.
    for (const char* bad : {"../palettes/DMC.ctb", "/etc/passwd", "", "english/../../x"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(f.readPath(DataKind::Help, bad).isEmpty());
        EXPECT_TRUE(f.writePath(DataKind::Help, bad).isEmpty());
    }
}

TEST(DataFolders, ListingMergesByNameTheUsersFileWinning)
{
    TwoLayers t;
    put(t.user + "/palettes/DMC.ctb", "user's DMC");
    put(t.user + "/palettes/Mine.ctb", "user's own");
    // The entries come in name order: Anchor from the shipped layer only, DMC where the user's
    // copy wins, and Mine from the user layer only. The filter drops notes.txt, which leaves three
    // entries.
    const QList<DataFolders::Entry> entries = t.folders.list(DataKind::Palettes, {QStringLiteral("*.ctb")});
    ASSERT_EQ(entries.size(), 3);
    const QList<std::tuple<QString, QString, bool>> expected = {
        {"Anchor.ctb", t.shipped + "/palettes/Anchor.ctb", false},
        {"DMC.ctb", t.user + "/palettes/DMC.ctb", true},
        {"Mine.ctb", t.user + "/palettes/Mine.ctb", true},
    };
    for (int i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, std::get<0>(expected[i]));
        EXPECT_EQ(entries[i].path, std::get<1>(expected[i]));
        EXPECT_EQ(entries[i].user, std::get<2>(expected[i]));
    }

    // One layer missing lists the other; none lists nothing.
    const DataFolders shippedOnly(t.shipped, QString());
    EXPECT_EQ(shippedOnly.list(DataKind::Palettes, {QStringLiteral("*.ctb")}).size(), 2);
    EXPECT_TRUE(shippedOnly.writePath(DataKind::Palettes, "x.ctb").isEmpty());
    EXPECT_TRUE(DataFolders().list(DataKind::Palettes, {QStringLiteral("*.ctb")}).isEmpty());
}

TEST(DataFolders, AWriteOfAShippedFileBecomesTheUsersCopy)
{
    TwoLayers t;
    const DataFolders& f = t.folders;
    // A path inside the shipped kind folder maps to the same name in the user's kind folder. A
    // path elsewhere, or one already in the user's folder, comes back unchanged.
    EXPECT_EQ(f.redirectWrite(DataKind::Palettes, t.shipped + "/palettes/DMC.ctb"),
              t.user + "/palettes/DMC.ctb");
    const QString elsewhere = freshDir(QStringLiteral("elsewhere")) + "/DMC.ctb";
    EXPECT_EQ(f.redirectWrite(DataKind::Palettes, elsewhere), elsewhere);
    EXPECT_EQ(f.redirectWrite(DataKind::Palettes, t.user + "/palettes/DMC.ctb"),
              t.user + "/palettes/DMC.ctb");
}

TEST(DataFolders, StartUpMovesEveryWriteOutOfTheShippedFolder)
{
    const QString shipped = freshDir(QStringLiteral("shipped"));
    const QString mine = freshDir(QStringLiteral("mine"));
    const QString userRoot = DataFolders::defaultUserRoot();
    // The default user root must lie under the temp root, so the test writes nothing outside it.
    ASSERT_TRUE(userRoot.startsWith(testsupport::tempRoot()));

    // Settings of an older start pointed every folder at the shipped data; one folder the
    // user chose stays.
    TStitch st;
    st.ShippedDataPath = shipped + u'/';
    st.PalettesPath = shipped + "/palettes/";
    st.CharactersPath = shipped + "/characters/";
    st.RhodesPath = shipped + "/rhodes/";
    st.HelpPath = QString();
    st.FontsPath = testsupport::shippedDataDir() + "/fonts/";
    st.libraryPath = mine;
    // Paths into the shipped folder, the empty help path and a fonts path inside the test's
    // shipped data all move under the user root. The library path the user chose is kept as it is.
    settleDataFolders(st, shipped);
    EXPECT_EQ(st.PalettesPath, userRoot + "/palettes/");
    EXPECT_EQ(st.CharactersPath, userRoot + "/characters/");
    EXPECT_EQ(st.RhodesPath, userRoot + "/rhodes/");
    EXPECT_EQ(st.HelpPath, userRoot + "/help/");
    EXPECT_EQ(st.FontsPath, userRoot + "/fonts/");
    EXPECT_EQ(st.libraryPath, mine);

    const DataFolders f = dataFolders(st);
    EXPECT_EQ(f.shippedFolder(DataKind::Rhodes), shipped + "/rhodes/");
    // The library folder gains a trailing slash, and the CMYK kind shares the palettes folder
    // under the user root.
    EXPECT_EQ(f.userFolder(DataKind::Library), mine + u'/');
    EXPECT_EQ(f.userFolder(DataKind::Cmyk), userRoot + "/palettes/");
    // Nothing was made in the shipped folder.
    EXPECT_TRUE(QDir(shipped).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}
