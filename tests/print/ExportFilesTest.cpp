// The export's files: the numbered names (the "#" rule and the digits of the page count), the
// refused names, the dialog's default folder and file name, and the picture writer (folder
// made with its parents, pictures readable at the page size, nothing half written, nothing
// replaced without being asked).
#include "print/ExportFiles.h"

#include "core/QuillError.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One row of the naming table: the file name as typed in the dialog, the export type, the page
// count, and the names expected back.
struct NameCase
{
    const char* fileName;
    TExportType type;
    int pages;
    QStringList expected; // first, [second,] last
};

// The number is zero-padded to the digit count of the page count (9 pages give "1", 10 give "01",
// 100 give "001"). The typed extension is always replaced by the type's lower-case one. A name
// without "#" gets the number in front.
TEST(ExportFileNames, FollowTheHashRuleAndTheDigitsOfThePageCount)
{
    const NameCase cases[] = {
        {"Girl_#.png", etJPEG, 12, {"Girl_01.jpeg", "Girl_02.jpeg", "Girl_12.jpeg"}},
        {"Girl.jpeg", etJPEG, 3, {"1Girl.jpeg", "2Girl.jpeg", "3Girl.jpeg"}},
        {"Girl", etPNG, 10, {"01Girl.png", "02Girl.png", "10Girl.png"}},
        {"Girl_#.BMP", etBMP, 9, {"Girl_1.bmp", "Girl_2.bmp", "Girl_9.bmp"}},
        {"Girl_#.BMP", etBMP, 10, {"Girl_01.bmp", "Girl_02.bmp", "Girl_10.bmp"}},
        {"p#.png", etPNG, 100, {"p001.png", "p002.png", "p100.png"}},
        {"p#.png", etPNG, 1, {"p1.png"}},
        // Only the first "#" is the place of the number.
        {"a#b#.png", etPNG, 2, {"a1b#.png", "a2b#.png"}},
        // The extension is the part after the last ".".
        {"my.chart_#.JPEG", etPNG, 2, {"my.chart_1.png", "my.chart_2.png"}},
        // A "#" in the extension numbers the end of the name.
        {"Girl.p#ng", etPNG, 2, {"Girl1.png", "Girl2.png"}},
    };
    // The size is asserted first, because first() and last() on a shorter list would read the
    // wrong entries. The middle name is checked only where three are expected; with two, first and
    // last already cover both.
    for (const NameCase& c : cases) {
        // An empty folder yields bare names with no separator in front, as the expected names
        // show.
        const QStringList names = exportFileNames(QString(), c.fileName, c.type, c.pages);
        ASSERT_EQ(names.size(), c.pages) << c.fileName;
        EXPECT_EQ(names.first(), c.expected.first()) << c.fileName;
        EXPECT_EQ(names.last(), c.expected.last()) << c.fileName;
        if (c.expected.size() == 3) {
            EXPECT_EQ(names.at(1), c.expected.at(1)) << c.fileName;
        }
    }
}

TEST(ExportFileNames, GoIntoTheFolder)
{
    // A trailing slash on the folder must not double the separator: both spellings give the same
    // paths.
    for (const QString folder : {"/tmp/out", "/tmp/out/"})
        EXPECT_EQ(exportFileNames(folder, "Girl_#.png", etPNG, 2),
                  (QStringList{"/tmp/out/Girl_1.png", "/tmp/out/Girl_2.png"}))
            << folder.toStdString();
    // Zero pages give no names at all, not one unnumbered name.
    EXPECT_TRUE(exportFileNames("/tmp", "a#.png", etPNG, 0).isEmpty());
}

TEST(ExportFileNames, RefusesTheCharactersNoFileNameMayHold)
{
    // Each of these holds a character no file name may hold, or is empty or blank, and must get
    // kFilenameNotValid.
    for (const char* bad : {"a\"b#.png", "a*#.png", "a/b#.png", "C:#.png", "a<#.png", "a>#.png", "a?#.png",
                            "a\\b#.png", "a|#.png", "", "   "})
        EXPECT_EQ(checkExportFileName(bad), kFilenameNotValid) << bad;
    // Spaces, non-ASCII letters, a lone "#" and a name without "#" all pass; the check then
    // returns an empty message.
    for (const char* good : {"Girl_#.png", "a b #.jpeg", "Mädchen_#.PNG", "#", "no-hash.bmp"})
        EXPECT_EQ(checkExportFileName(QString::fromUtf8(good)), QString()) << good;
}

// The default name is the design's name up to its last "." plus "_#" and the type's upper-case
// caption. A design without an extension puts "_#" before the name instead. PDF gets no "#" at
// all, since it writes one file.
TEST(ExportFileNames, DefaultFileNameFromTheDesignFile)
{
    const struct
    {
        const char* design;
        TExportType type;
        const char* expected;
    } cases[] = {
        {"/home/u/Girl.qvxp", etJPEG, "Girl_#.JPEG"}, {"/home/u/Girl.qvxp", etBMP, "Girl_#.BMP"},
        {"/home/u/Girl.qvxp", etPNG, "Girl_#.PNG"},   {"/home/u/my.girl.qvxp", etPNG, "my.girl_#.PNG"},
        {"/home/u/Girl", etJPEG, "_#Girl.JPEG"},      {"/home/u/Girl.qvxp", etPDF, "Girl.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultExportFileName(c.design, c.type), c.expected) << c.design;
}

TEST(ExportFolder, DefaultsAsTheDialogShowsIt)
{
    const struct
    {
        const char* what;
        TExportFolderInput in;
        const char* expected;
    } cases[] = {
        {"no file name: the most recent file's folder",
         {"/shown", false, false, "/d/New.qvxp", {"/r/one.qvxp", "/s/two.qvxp"}, "/save"},
         "/r"},
        {"no file name and no recent file: the save folder",
         {"/shown", false, false, "/d/New.qvxp", {}, "/save"},
         "/save"},
        // Unsaved changes take the design's folder, never a folder named like the design file.
        {"file name and unsaved changes: the design's folder",
         {"/shown", true, false, "/d/Girl.qvxp", {"/r/one.qvxp"}, "/save"},
         "/d"},
        {"file name, saved: the folder shown stays",
         {"/shown", true, true, "/d/Girl.qvxp", {"/r/one.qvxp"}, "/save"},
         "/shown"},
        {"file name, saved, nothing shown yet: the design's folder",
         {"", true, true, "/d/Girl.qvxp", {}, "/save"},
         "/d"},
    };
    // Each input lists, in order, the folder shown now, whether a file name is set, whether it is
    // saved, the design's path, the recent files and the save folder, as the labels of the cases
    // describe.
    for (const auto& c : cases)
        EXPECT_EQ(defaultExportFolder(c.in), c.expected) << c.what;
}

// Type names match in any case ("BMP", "jpeg"). The picture captions are the upper-case extension
// with its dot, while PDF's caption is a phrase. Extensions are always lower case.
TEST(ExportTypes, NamesAndCaptions)
{
    const struct
    {
        const char* name;
        TExportType type;
        const char* caption;
        const char* extension;
    } cases[] = {{"jpeg", etJPEG, ".JPEG", ".jpeg"},
                 {"BMP", etBMP, ".BMP", ".bmp"},
                 {"png", etPNG, ".PNG", ".png"},
                 {"pdf", etPDF, "PDF file", ".pdf"}};
    for (const auto& c : cases) {
        TExportType t = etPDF;
        ASSERT_TRUE(exportTypeFromName(c.name, t)) << c.name;
        EXPECT_EQ(t, c.type);
        EXPECT_EQ(exportTypeCaption(t), c.caption);
        EXPECT_EQ(exportTypeExtension(t), c.extension);
    }
    // An unknown type name is refused with false.
    TExportType t = etPNG;
    EXPECT_FALSE(exportTypeFromName("gif", t));
}

// --- writing ---

class ExportWriterTest : public ::testing::Test
{
protected:
    // Without the temporary folder every path below would be meaningless, so the fixture fails
    // before the test body runs.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // A solid-colour page; its default 90 x 80 is the size the written pictures must have when
    // read back.
    static QImage page(QRgb colour, int w = 90, int h = 80)
    {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(colour);
        return img;
    }
    // Every entry of a folder, hidden ones included.
    static QStringList entries(const QString& folder)
    {
        // Entries are sorted by name so they can be compared with ordered lists. Hidden entries
        // are listed so that a leftover temporary file cannot slip past.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Removed with its contents when the fixture is destroyed, so every test starts from an empty
    // folder.
    QTemporaryDir m_dir;
};

TEST_F(ExportWriterTest, WritesReadablePicturesOfEveryTypeIntoANewFolder)
{
    const struct
    {
        TExportType type;
        const char* format;
    } cases[] = {{etJPEG, "jpeg"}, {etBMP, "bmp"}, {etPNG, "png"}};
    for (const auto& c : cases) {
        // The folder a/b/<format> does not exist yet, so the writer must make it together with its
        // parents.
        const QString folder = path(QStringLiteral("a/b/%1").arg(c.format));
        // The ".png" typed here is replaced by the type's own extension; 70 is the JPEG quality.
        ExportPictureWriter writer(folder, "Girl_#.png", c.type, 70);
        writer.add(page(qRgb(255, 0, 0)));
        writer.add(page(qRgb(0, 0, 255)));
        // false: existing files are not replaced. The call returns the full paths it wrote, in
        // page order.
        const QStringList written = writer.commit(false);
        ASSERT_EQ(written.size(), 2);
        // Exactly the two pages are in the folder, with no temporary files beside them.
        EXPECT_EQ(entries(folder),
                  (QStringList{QStringLiteral("Girl_1") + exportTypeExtension(c.type),
                               QStringLiteral("Girl_2") + exportTypeExtension(c.type)}));
        for (int i = 0; i < 2; ++i) {
            QImageReader reader(written[i]);
            // format() reports what the file's content is, so a PNG written under a ".bmp" name
            // would fail here.
            EXPECT_EQ(reader.format(), c.format) << written[i].toStdString();
            const QImage back = reader.read();
            ASSERT_EQ(back.size(), QSize(90, 80)) << written[i].toStdString();
            const QColor centre = back.pixelColor(45, 40);
            const QColor expected = i == 0 ? QColor(255, 0, 0) : QColor(0, 0, 255);
            // A tolerance of 8 allows for JPEG's lossy coding of the red and blue pages at the
            // centre (45, 40).
            EXPECT_NEAR(centre.red(), expected.red(), 8);
            EXPECT_NEAR(centre.blue(), expected.blue(), 8);
        }
        // The written file must be readable by others, like any ordinary file.
        const QFile::Permissions perms = QFileInfo(written[0]).permissions();
        EXPECT_TRUE(perms & QFile::ReadOther) << "an ordinary file, not one private to its owner";
    }
}

TEST_F(ExportWriterTest, JpegQualityIsUsed)
{
    // Each pixel is computed from x and y so that the picture has little to compress. At quality
    // 10 the file must then come out under half the size of the one at quality 100.
    QImage noisy(200, 200, QImage::Format_ARGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            noisy.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x + y * 53) % 256));
    qint64 sizes[2] = {};
    const int qualities[2] = {10, 100};
    for (int i = 0; i < 2; ++i) {
        // Each quality writes into its own folder, so the second file cannot collide with the
        // first.
        ExportPictureWriter writer(path(QString::number(i)), "q#.jpeg", etJPEG, qualities[i]);
        writer.add(noisy);
        sizes[i] = QFileInfo(writer.commit(false).first()).size();
    }
    EXPECT_LT(sizes[0] * 2, sizes[1]);
}

TEST_F(ExportWriterTest, NothingIsWrittenBeforeTheCommitNorWithoutIt)
{
    const QString folder = path("out");
    {
        ExportPictureWriter writer(folder, "p#.png", etPNG, 70);
        writer.add(page(qRgb(1, 2, 3)));
        writer.add(page(qRgb(1, 2, 3)));
        // The names are known before the commit, already joined to the folder.
        EXPECT_EQ(writer.fileNames(), (QStringList{folder + "/p1.png", folder + "/p2.png"}));
        // existingFiles keeps only names present on disk, so an empty list means no page has been
        // written yet.
        EXPECT_TRUE(existingFiles(writer.fileNames()).isEmpty());
    }
    // Dropped without a commit (a cancelled or failed job): no page and no temporary is left.
    EXPECT_TRUE(entries(folder).isEmpty()) << entries(folder).join(",").toStdString();
}

TEST_F(ExportWriterTest, RefusesToReplaceAnExistingFileUnlessAsked)
{
    const QString folder = path("out");
    // A file already occupying the middle name p2.png, with content that must survive the refused
    // commit.
    QDir().mkpath(folder);
    QFile old(folder + "/p2.png");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("keep me");
    old.close();

    // Of the three names only the one on disk is reported.
    EXPECT_EQ(existingFiles(exportFileNames(folder, "p#.png", etPNG, 3)), QStringList{folder + "/p2.png"});
    {
        ExportPictureWriter writer(folder, "p#.png", etPNG, 70);
        for (int i = 0; i < 3; ++i)
            writer.add(page(qRgb(9, 9, 9)));
        // Without leave to replace, the commit must throw a QuillError naming the existing file
        // rather than writing around it.
        try {
            writer.commit(false);
            ADD_FAILURE() << "an existing file was replaced without asking";
        } catch (const QuillError& e) {
            EXPECT_EQ(e.message(), fileExistsMessage(folder + "/p2.png"));
        }
    }
    // None of the pages went in, the old file is untouched, no temporary is left.
    EXPECT_EQ(entries(folder), QStringList{"p2.png"});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "keep me");
    old.close();

    ExportPictureWriter writer(folder, "p#.png", etPNG, 70);
    for (int i = 0; i < 3; ++i)
        writer.add(page(qRgb(9, 9, 9)));
    // With leave to replace, all three pages are written and p2.png becomes a 90 x 80 picture.
    EXPECT_EQ(writer.commit(true).size(), 3);
    EXPECT_EQ(entries(folder), (QStringList{"p1.png", "p2.png", "p3.png"}));
    EXPECT_EQ(QImage(folder + "/p2.png").size(), QSize(90, 80));
}

TEST_F(ExportWriterTest, RefusesABadNameOrFolderBeforeWritingAnything)
{
    // A folder below an ordinary file cannot be made.
    QFile blocker(path("file"));
    // An empty ordinary file standing where a folder is wanted.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct
    {
        QString folder;
        const char* fileName;
        const char* message;
    } cases[] = {
        {path("new"), "bad:name#.png", kFilenameNotValid},
        {path("new"), "", kFilenameNotValid},
        {path("file/below"), "good#.png", kFoldernameNotValidNamed},
        {path("file"), "good#.png", kFoldernameNotValidNamed},
        {QString(), "good#.png", kFoldernameNotValidNamed},
    };
    // The constructor itself must throw, before any page is added.
    for (const auto& c : cases) {
        try {
            ExportPictureWriter writer(c.folder, c.fileName, etPNG, 70);
            ADD_FAILURE() << c.fileName << " in " << c.folder.toStdString() << " was accepted";
        } catch (const QuillError& e) {
            // A refused folder is named in the message.
            EXPECT_EQ(e.message(), QuillError::fill(c.message, {QDir::toNativeSeparators(c.folder)}))
                << c.folder.toStdString();
        }
    }
    // The name is checked before the folder is made.
    EXPECT_FALSE(QFileInfo::exists(path("new")));
}

} // namespace
