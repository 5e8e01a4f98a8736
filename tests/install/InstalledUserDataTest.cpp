// What a user makes with a read-only installation: a new palette, an edited shipped palette, a
// character set, a Rhodes definition, the CMYK table and a library motif all land in the
// user's folders, are read back by the next session, leave the shipped files byte for byte
// as they were, and removing the user's folder brings the shipped state back.
// The shipped folder is QUILLMARK_SHIPPED_DATA when set (the installed prefix's data, run by
// a user who cannot write it), else a copy of the source tree's data made read-only.
#include "core/DataPaths.h"
#include "core/QuillError.h"
#include "files/RhodesFile.h"
#include "library/MotifLibrary.h"
#include "palettes/CharactersEditor.h"
#include "palettes/CmykTable.h"
#include "palettes/PaletteEditor.h"
#include "session/Session.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every file below `root` with its SHA-256.
QMap<QString, QByteArray> fingerprint(const QString& root)
{
    // Maps each file's path, relative to root, to its SHA-256, so two calls compare by content.
    QMap<QString, QByteArray> out;
    // Hidden files are included, so a dot-file written into the shipped folder is also caught.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        out.insert(QDir(root).relativeFilePath(path),
                   f.open(QIODevice::ReadOnly)
                       ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                       : QByteArray("unreadable"));
    }
    return out;
}

// Leaves only read permission on everything below root. Folders also keep execute, so they can
// still be listed and entered.
void makeReadOnly(const QString& root)
{
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    // All paths are gathered before any permission changes, and root goes last.
    paths << root;
    for (const QString& p : paths) {
        const bool dir = QFileInfo(p).isDir();
        QFile::setPermissions(
            p,
            QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                | (dir ? QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther : QFileDevice::Permissions()));
    }
}

QString shippedData()
{
    // When set, the installed data is used as it is, with its own permissions.
    const QString installed = qEnvironmentVariable("QUILLMARK_SHIPPED_DATA");
    if (!installed.isEmpty())
        return installed;
    // QFile::copy does not overwrite, so a copy left by an earlier run stays unchanged.
    const QString copy = testsupport::tempRoot() + QStringLiteral("/shipped-data");
    QDirIterator it(testsupport::shippedDataDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = copy + u'/' + QDir(testsupport::shippedDataDir()).relativeFilePath(from);
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(from, to);
    }
    makeReadOnly(copy);
    return copy;
}

// Says yes to every question and keeps the messages, so a failed save prints why.
class Prompts : public PaletteEditorPrompts
{
public:
    void showMessage(const QString& text, bool) override { messages << text; }
    bool askYesNo(const QString&) override { return true; }
    Answer askYesNoCancel(const QString&) override { return Yes; }
    void focusField(Field) override { }
    // Every new palette is saved as Mine.ctb, named "Mine" with version "1.0"; later sessions list
    // it as "Mine v1.0".
    bool choosePaletteFile(QString& fileName, QString& name, QString& version) override
    {
        fileName = QStringLiteral("Mine.ctb");
        name = QStringLiteral("Mine");
        version = QStringLiteral("1.0");
        return true;
    }

    QStringList messages;
};

class CharacterPrompts : public CharactersEditorPrompts
{
public:
    void showMessage(const QString& text) override { messages << text; }
    Answer askYesNoCancel(const QString&) override { return Yes; }
    // Both file choosers return no name, so the character editor can only save through its own
    // path.
    QString chooseOpenFile(const QString&) override { return {}; }
    QString chooseSaveFile(const QString&) override { return {}; }
    QStringList messages;
};

// Each session reads the given settings file and shipped folder. initialise() runs before anything
// is used.
std::unique_ptr<Session> start(const QString& settings, const QString& shipped)
{
    auto session = std::make_unique<Session>(Session::Options{settings, shipped});
    session->initialise();
    return session;
}

// These keys are written by the first session and looked up by the later ones.
const ColorKey kMineRed = 0x0000F0;
const TColor32 kCmykKey = 0xFF123456;

} // namespace

TEST(InstalledUserData, WhatTheUserMakesLivesInTheUsersFoldersOnly)
{
    const QString shipped = shippedData();
    const QMap<QString, QByteArray> before = fingerprint(shipped);
    ASSERT_TRUE(before.contains(QStringLiteral("palettes/DMC.ctb")));
    const QString settings = testsupport::tempRoot() + QStringLiteral("/installed-user.ini");
    // The user root must be outside the shipped folder; otherwise the user's writes would change
    // the shipped fingerprint.
    const QString userRoot = DataFolders::defaultUserRoot();
    ASSERT_FALSE(userRoot.isEmpty());
    ASSERT_FALSE(userRoot.startsWith(shipped));

    // The shipped DMC size is kept so later sessions can expect one colour fewer, and then the
    // full count again.
    int dmcColours = 0;
    {
        // The session lives only inside this block, so it is destroyed before the next one starts.
        auto session = start(settings, shipped);
        TStitch& st = session->stitch();
        ASSERT_TRUE(st.ColorPalettes.contains(QStringLiteral("DMC")));
        dmcColours = int(st.ColorPalettes.value(QStringLiteral("DMC")).size());
        Prompts prompts;

        // A new palette.
        PaletteEditor fresh(st, prompts);
        fresh.openNew();
        fresh.actNew();
        fresh.setName(QStringLiteral("Mine red"));
        fresh.setNumber(QStringLiteral("M1"));
        fresh.ERGBChange(PaletteEditor::rgbText(kMineRed));
        // actOK stores the entered colour; actSave then writes it under the name the prompts
        // choose.
        ASSERT_TRUE(fresh.actOK());
        EXPECT_TRUE(fresh.actSave()) << prompts.messages.join(u'\n').toStdString();

        // An edited shipped palette: one colour fewer.
        PaletteEditor edit(st, prompts);
        ASSERT_TRUE(edit.openFile(QStringLiteral("DMC.ctb"), QStringLiteral("DMC"), QString()));
        ASSERT_EQ(edit.Palette().size(), dmcColours);
        // Removes the first row of the shipped palette; the saved result must go to the user's
        // folder.
        edit.selectRows(0, 0);
        edit.actDelete();
        EXPECT_TRUE(edit.actSave()) << prompts.messages.join(u'\n').toStdString();

        // A shipped character set saved under another name.
        CharacterPrompts charPrompts;
        CharactersEditor chars(st, {}, charPrompts);
        // The set is opened straight from the shipped folder, which stays read-only.
        ASSERT_TRUE(chars.openFile(shipped + QStringLiteral("/characters/QuillmarkSymbols.chr")));
        chars.setName(QStringLiteral("My Symbols"));
        EXPECT_TRUE(chars.Save()) << charPrompts.messages.join(u'\n').toStdString();

        // A Rhodes definition.
        auto rhode = std::make_unique<TRhode>();
        rhode->name = QStringLiteral("MY RHODE");
        rhode->width = 2;
        rhode->height = 2;
        rhode->stitches.append(TBackStitch{QPoint(0, 0), QPoint(4, 4), 0, 0});
        st.RhodeCatalogue.push_back(std::move(rhode));
        // Saving the catalogue, including the new entry, must not throw even though the shipped
        // data cannot be written.
        EXPECT_NO_THROW(RhodesFile::saveRhodes(st));

        // The CMYK table.
        st.CMYK.insert(kCmykKey, makeCmyk(10, 20, 30, 40));
        EXPECT_NO_THROW(saveCmykTable(st));

        // A library motif.
        session->document().CreateNewTemplate(4, 4, st.defaultCharacters, st.defaultPalette);
        EXPECT_NO_THROW(MotifLibrary::saveMotif(session->document(), st.libraryPath,
                                                QStringLiteral("my-motif"), QRect(0, 0, 4, 4),
                                                QStringLiteral("Mine"), {}));
    }

    // The next session reads all of it back.
    {
        auto session = start(settings, shipped);
        const TStitch& st = session->stitch();
        EXPECT_TRUE(st.ColorPalettes.contains(QStringLiteral("Mine v1.0")));
        EXPECT_EQ(int(st.ColorPalettes.value(QStringLiteral("DMC")).size()), dmcColours - 1);
        EXPECT_TRUE(st.characters.contains(QStringLiteral("My Symbols")));
        // The renamed set takes the place of the shipped one in this session's list.
        EXPECT_FALSE(st.characters.contains(QStringLiteral("Quillmark Symbols")));
        bool rhodeFound = false;
        for (const auto& r : st.RhodeCatalogue)
            rhodeFound = rhodeFound || r->name == QStringLiteral("MY RHODE");
        EXPECT_TRUE(rhodeFound);
        // ASSERT before dereferencing the result of find.
        ASSERT_TRUE(st.CMYK.find(kCmykKey));
        EXPECT_EQ(st.CMYK.find(kCmykKey)->C, 10);
        EXPECT_TRUE(MotifLibrary::listMotifs(dataFolders(st)).contains(QStringLiteral("my-motif.qvxp")));
        // The shipped motif is still listed next to the user's own.
        EXPECT_TRUE(MotifLibrary::listMotifs(dataFolders(st)).contains(QStringLiteral("heart.qvxp")));
    }
    // The shipped folder is unchanged after both sessions.
    EXPECT_EQ(fingerprint(shipped), before);

    // Removing the user's folder brings back what was shipped.
    ASSERT_TRUE(QDir(userRoot).removeRecursively());
    {
        auto session = start(settings, shipped);
        const TStitch& st = session->stitch();
        EXPECT_FALSE(st.ColorPalettes.contains(QStringLiteral("Mine v1.0")));
        // With the user's folder gone, DMC has its full count again.
        EXPECT_EQ(int(st.ColorPalettes.value(QStringLiteral("DMC")).size()), dmcColours);
        EXPECT_TRUE(st.characters.contains(QStringLiteral("Quillmark Symbols")));
        EXPECT_FALSE(st.characters.contains(QStringLiteral("My Symbols")));
        for (const auto& r : st.RhodeCatalogue)
            EXPECT_NE(r->name, QStringLiteral("MY RHODE"));
        EXPECT_FALSE(st.CMYK.find(kCmykKey));
        EXPECT_FALSE(MotifLibrary::listMotifs(dataFolders(st)).contains(QStringLiteral("my-motif.qvxp")));
    }
    // Rereading the shipped data wrote nothing into it either.
    EXPECT_EQ(fingerprint(shipped), before);
}
