// Opening by extension, saving safely, and the ghost picture beside a design.
#include "FileTestSupport.h"

#include "core/QuillError.h"
#include "files/DesignFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iostream>
#include <unistd.h>

using namespace filetest;

namespace {

// Returns the file's bytes, or an empty array when it cannot be opened, so a missing file fails a
// comparison with the expected contents.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Adds nothing to SessionFixture; it gives these tests their own suite name.
class DesignFileTest : public SessionFixture
{
};

} // namespace

TEST_F(DesignFileTest, OpensByExtension)
{
    const QByteArray native = QvxLayout().bytes();
    struct Case
    {
        QString name;
        bool opens;
        QString savedAs;
    };
    // Extensions match regardless of case, and only the last suffix counts, so "f.qvxp.bak" is
    // refused. An opened .qvx file takes the native .qvxp name, as "b.QVX" becoming "b.qvxp"
    // shows.
    const Case cases[] = {
        {"a.qvxp", true, "a.qvxp"}, {"b.QVX", true, "b.qvxp"}, {"c.Qvxp", true, "c.qvxp"},
        {"d.txt", false, {}},       {"e", false, {}},          {"f.qvxp.bak", false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name.toStdString());
        // Captured in each pass, so a refused file is checked against the state the previous case
        // left.
        const QJsonObject before = summary();
        const QString previous = st().filename();
        const QString file = writeFile(k.name, native);
        if (k.opens) {
            openDesignFile(doc(), file);
            EXPECT_EQ(st().filename(), path(k.savedAs));
            EXPECT_EQ(summary()["title"].toString(), "A title");
        } else {
            try {
                openDesignFile(doc(), file);
                ADD_FAILURE() << "opened";
            } catch (const QuillError& e) {
                // The refusal lists the accepted extensions.
                EXPECT_TRUE(e.message().contains(".qvxp, .qvx, .stv or .oxs")) << e.message().toStdString();
            }
            EXPECT_EQ(summary(), before);
            EXPECT_EQ(st().filename(), previous);
        }
    }
}

TEST_F(DesignFileTest, MissingFileIsReported)
{
    const QJsonObject before = summary();
    // Both the native and the text extension must fail for a missing file and leave the design as
    // it was.
    for (const QString name : {"nothing.qvxp", "nothing.stv"})
        EXPECT_THROW(openDesignFile(doc(), path(name)), QuillError);
    EXPECT_EQ(summary(), before);
}

TEST_F(DesignFileTest, SaveAsNames)
{
    // saveAsFileName keeps a name that already ends in .qvxp, in any letter case, and otherwise
    // appends .qvxp, even to .qvx.
    const std::pair<QString, QString> cases[] = {
        {"pattern.txt", "pattern.txt.qvxp"},
        {"pattern.QVXP", "pattern.QVXP"},
        {"pattern", "pattern.qvxp"},
        {"pattern.qvx", "pattern.qvx.qvxp"},
    };
    for (const auto& [chosen, expected] : cases)
        EXPECT_EQ(saveAsFileName(chosen), expected) << chosen.toStdString();
    // Only the file name's suffix is replaced, so the dot in the folder "a.b" is ignored, and a
    // name without a suffix gains .qvxp.
    EXPECT_EQ(nativeDesignFileName("/a.b/motif.stv"), "/a.b/motif.qvxp");
    EXPECT_EQ(nativeDesignFileName("/a.b/motif"), "/a.b/motif.qvxp");
}

TEST_F(DesignFileTest, FailedSaveKeepsTheOldFileAndTheUnsavedState)
{
    const QString readOnly = path("read-only");
    ASSERT_TRUE(QDir().mkpath(readOnly));
    const QString oldFile = readOnly + "/design.qvxp";
    {
        QFile f(oldFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    // The owner keeps read and execute only, so the folder can be listed and read but no file can
    // be created in it.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    // Both checks must find the folder not writable. Root passes permission checks, so the
    // read-only case is added only when the folder really refuses writes.
    const bool folderIsReadOnly = !QFileInfo(readOnly).isWritable()
        && access(qPrintable(readOnly), W_OK) != 0;
    struct Case
    {
        const char* what;
        QString target;
    };
    QList<Case> cases{{"missing folder", path("no-such-folder/design.qvxp")},
                      {"target is a folder", readOnly}};
    if (folderIsReadOnly)
        cases.append({"read-only folder", oldFile});
    else // root writes anywhere; CliTest runs this case as an unprivileged user
        std::cout << "[ NOTE     ] read-only folder case needs an unprivileged user\n";

    // Changing one pixel and calling Change leaves the design unsaved, so the checks below can see
    // that a failed save does not mark it saved.
    doc().updatePixel(0, 0, st().Colors.at(0).first, true);
    st().Change();
    const QString name = st().filename();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        try {
            saveDesignFile(doc(), k.target);
            ADD_FAILURE() << "saved";
        } catch (const QuillError& e) {
            // The message names the target in native separators.
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(k.target)))
                << e.message().toStdString();
        }
        EXPECT_FALSE(st().fileSaved());
        EXPECT_EQ(st().filename(), name);
    }
    EXPECT_EQ(readAll(oldFile), QByteArray("old contents"));
    // No temporary file is left in the folder.
    EXPECT_EQ(QDir(readOnly).entryList(QDir::Files | QDir::Hidden), QStringList{"design.qvxp"});
    // Write permission is given back so the temporary folder can be removed.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(DesignFileTest, GhostPictureIsSavedAndOpenedBesideTheDesign)
{
    QImage picture(7, 5, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 200, 30, 255));
    // One half-transparent pixel checks that alpha survives the round trip.
    picture.setPixel(3, 2, qRgba(250, 0, 0, 128));
    GhostPicture ghost{picture};
    const QString file = path("with ghost.qvxp");
    saveDesignFile(doc(), file, &ghost);
    // The picture is stored beside the design under the same base name, with .png.
    ASSERT_TRUE(QFileInfo::exists(path("with ghost.png")));

    GhostPicture opened;
    // A second session opens the file, so nothing carries over from the session that saved it.
    auto other = freshSession();
    openDesignFile(other->document(), file, &opened);
    ASSERT_TRUE(opened.isLoaded());
    // Converted first because the loaded image's format may differ from the saved one.
    EXPECT_EQ(opened.ghostPicture.convertToFormat(QImage::Format_ARGB32), picture);

    // A design without a picture beside it drops the loaded ghost; an unreadable picture is
    // no ghost but the design still opens.
    saveDesignFile(doc(), path("plain.qvxp"));
    EXPECT_FALSE(QFileInfo::exists(path("plain.png")));
    openDesignFile(other->document(), path("plain.qvxp"), &opened);
    EXPECT_FALSE(opened.isLoaded());
    writeFile("broken.png", "not a picture");
    saveDesignFile(doc(), path("broken.qvxp"));
    // The ghost is set to a loaded picture before opening, so a false isLoaded afterwards shows
    // that the unreadable picture cleared it.
    opened = GhostPicture{picture};
    openDesignFile(other->document(), path("broken.qvxp"), &opened);
    EXPECT_FALSE(opened.isLoaded());
}

TEST_F(DesignFileTest, ReadThenApplyLeavesTheDesignUntilApplied)
{
    const QString file = writeFile("two-step.qvx", QvxLayout().bytes());
    const QJsonObject before = summary();
    // Reading alone must leave the session untouched; only applyDesignFile changes it.
    const DesignFileContent content = readDesignFile(file);
    EXPECT_EQ(summary(), before);
    applyDesignFile(doc(), content);
    EXPECT_EQ(summary()["width"].toInt(), 3);
    // Applying gives the .qvx file the native .qvxp name.
    EXPECT_EQ(st().filename(), path("two-step.qvxp"));
}
