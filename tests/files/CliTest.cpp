// quillmark-cli's file commands, run as a separate process with its settings in a temporary
// folder and the shipped data: new, save-as and info, their exit codes, and that a failing
// command writes nothing.
#include "FileTestSupport.h"

#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <unistd.h>

using namespace filetest;

namespace {

using testsupport::CliRun;

QJsonObject withoutOrder(QJsonObject s)
{
    QJsonArray colours;
    for (const QJsonValue& c : s["colors"].toArray()) {
        QJsonObject o = c.toObject();
        o.remove("orderID");
        colours.append(o);
    }
    s["colors"] = colours;
    return s;
}

class CliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder must exist, because every path this fixture hands out lies inside it.
        ASSERT_TRUE(m_dir.isValid());
        // Open to everyone, so that the unprivileged run below can use it too.
        QFile::setPermissions(m_dir.path(), QFile::Permissions(0x7777));
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Runs the tool with this fixture's settings file and the given arguments. When asUser is a
    // real id (uid_t(-1) means none), it builds a hook that changes group before user, because
    // once setuid drops root the process may no longer call setgid. A failed switch exits with 99,
    // so it cannot pass for the tool's own exit code 1 or 2.
    CliRun cli(const QStringList& args, uid_t asUser = uid_t(-1))
    {
        std::function<void()> asOtherUser;
        if (asUser != uid_t(-1)) {
            asOtherUser = [asUser] {
                if (setgid(asUser) != 0 || setuid(asUser) != 0)
                    _exit(99);
            };
        }
        return testsupport::runCli(QStringLiteral(QUILLMARK_CLI), path("settings.ini"), args, 60000,
                                   asOtherUser);
    }

    // Runs "info" on a file, optionally with "--cells", expects exit 0 and parses stdout as JSON.
    // Output that is not a JSON object yields an empty object, so the caller's field checks fail
    // rather than this helper.
    QJsonObject info(const QString& file, bool cells = false)
    {
        const CliRun r = cli(cells ? QStringList{"info", file, "--cells"} : QStringList{"info", file});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out).object();
    }

    // Writes bytes to a file in the test folder and returns its path. A failed open is only
    // recorded as a failure, so the path is returned either way.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }

    // QTemporaryDir replaces the trailing XXXXXX with a unique name and removes the folder and its
    // contents when the fixture is destroyed.
    QTemporaryDir m_dir{QDir::tempPath() + "/quillmark-cli-XXXXXX"};
};

} // namespace

TEST_F(CliTest, NewWritesADesignThatInfoReads)
{
    const QString out = path("new.qvxp");
    const CliRun r = cli({"new", "-o", out, "--width", "7", "--height", "4", "--palette", "Anchor",
                          "--characters", "Bold Shapes"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    const QJsonObject s = info(out, true);
    EXPECT_EQ(s["width"].toInt(), 7);
    EXPECT_EQ(s["height"].toInt(), 4);
    EXPECT_EQ(s["palette"].toString(), "Anchor");
    EXPECT_EQ(s["characters"].toString(), "Bold Shapes");
    EXPECT_EQ(s["font"].toString(), "KorvaldArtSymbols110");
    EXPECT_EQ(s["background"].toString(), "#FFFFFF");
    EXPECT_EQ(s["usedColors"].toInt(), 0);
    EXPECT_GT(s["colors"].toArray().size(), 10);
    // Four rows for a height of 4, each with seven null entries for a width of 7, because an empty
    // cell shows as null.
    EXPECT_EQ(s["cells"].toArray().size(), 4);
    EXPECT_EQ(s["cells"].toArray()[0].toArray(),
              QJsonArray({QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(),
                          QJsonValue()}));
    // Eight quarter rows for four cell rows, twice the height.
    EXPECT_EQ(s["quarters"].toArray().size(), 8);
    // Without --cells the summary leaves the grid out.
    EXPECT_FALSE(info(out).contains("cells"));

    // Without -o the summary is printed and nothing is written.
    const CliRun summary = cli({"new", "--width", "7", "--height", "4"});
    EXPECT_EQ(summary.exitCode, 0);
    EXPECT_TRUE(summary.out.contains("Design: 7 x 4 cells"));
}

TEST_F(CliTest, SaveAsWritesWhatTheApplicationOpens)
{
    // A text design and a native design of HEAD version 3 become native files that read the
    // same as the originals.
    QByteArray stv = text("STV") + text("R") + be16(1) + text("") + text("WIDTH") + be16(2) + text("HEIGHT")
        + be16(1) + text("COLORS") + be16(1) + text("BACKCOLOR") + be16(0) + text("COLORTABEL")
        + text("Old threads") + text("ENDHEADER") + text("D") + text("STICKCOL")
        + QByteArray("\x00"
                     "A"
                     "\x00"
                     "\x11\x22\x33\x00",
                     7)
        + u16(5) + text("DATA") + QByteArray("\x00\x01", 2) + text("END");
    QvxLayout old;
    old.headVersion = 3;
    // Both inputs go through the same conversion. Removing the output first means the existence
    // check proves this run wrote it, not the previous one.
    for (const QString& input : {write("old.stv", stv), write("old.qvx", old.bytes())}) {
        SCOPED_TRACE(input.toStdString());
        const QString out = path("converted.qvxp");
        QFile::remove(out);
        const CliRun r = cli({"save-as", input, "-o", out});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(QFileInfo::exists(out));
        // Saving numbers the colours in palette order; everything else is the same.
        EXPECT_EQ(withoutOrder(info(out, true)), withoutOrder(info(input, true)));
    }
    // The text design's COLORTABEL entry becomes the palette name, and the BACK block that
    // QvxLayout writes from HEAD version 3 on is read as one back stitch.
    EXPECT_EQ(info(path("old.stv"))["palette"].toString(), "Old threads");
    EXPECT_EQ(info(path("old.qvx"))["backStitches"].toArray(),
              (QJsonArray{QJsonArray{0, 0, 4, 4, "#FF0000"}}));
}

TEST_F(CliTest, FailuresExitWithOneLineAndWriteNothing)
{
    const QString good = write("good.qvxp", QvxLayout().bytes());
    // A valid native file cut to its first 100 bytes.
    const QString damaged = write("damaged.qvxp", QvxLayout().bytes().left(100));
    const QString other = write("notes.txt", "hello");
    // Each case gives the arguments, the expected exit code and a path that must still be absent
    // afterwards; an empty path skips that check.
    struct Case
    {
        QStringList args;
        int exitCode;
        QString mustNotExist;
    };
    // Exit code 2 covers inputs or outputs that cannot be read or written, including an unknown
    // palette name. Exit code 1 covers wrong usage: missing or extra arguments, unknown flags, and
    // option values that are unknown or out of range. In the no-folder cases the folder itself
    // must stay absent, so the tool may not create it.
    const Case cases[] = {
        {{"info", damaged}, 2, {}},
        {{"info", other}, 2, {}},
        {{"info", path("missing.qvxp")}, 2, {}},
        {{"save-as", damaged, "-o", path("out1.qvxp")}, 2, path("out1.qvxp")},
        {{"save-as", other, "-o", path("out2.qvxp")}, 2, path("out2.qvxp")},
        {{"save-as", good, "-o", path("no-folder/out3.qvxp")}, 2, path("no-folder")},
        {{"new", "-o", path("no-folder/new.qvxp"), "--width", "3", "--height", "3"}, 2, path("no-folder")},
        {{"new", "-o", path("out4.qvxp"), "--width", "3", "--height", "3", "--palette", "Nope"},
         2,
         path("out4.qvxp")},
        {{"info"}, 1, {}},
        {{"info", good, good}, 1, {}},
        {{"save-as", good}, 1, {}},
        {{"new", "-o", path("out5.qvxp"), "--width", "0", "--height", "3"}, 1, path("out5.qvxp")},
        {{"info", good, "--bogus"}, 1, {}},
        {{"convert", path("missing.png"), "-o", path("out6.qvxp")}, 2, path("out6.qvxp")},
        {{"convert", other, "-o", path("out7.qvxp")}, 2, path("out7.qvxp")},
        {{"convert", good, "-o", path("out8.qvxp"), "--dither", "bogus"}, 1, path("out8.qvxp")},
        {{"convert", good, "-o", path("out9.qvxp"), "--level", "101"}, 1, path("out9.qvxp")},
        {{"convert", good, "-o", path("outA.qvxp"), "--crop", "5,5,2,9"}, 1, path("outA.qvxp")},
        {{"convert", good, "-o", path("outB.qvxp"), "--match", "lab"}, 1, path("outB.qvxp")},
        {{"convert", good, "-o", path("outC.qvxp"), "--cleanup", "5"}, 1, path("outC.qvxp")},
        {{"convert", good, "-o", path("outD.qvxp"), "--min-stitches", "-1"}, 1, path("outD.qvxp")},
        {{"convert", good}, 1, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.args.join(' ').toStdString());
        const CliRun r = cli(k.args);
        EXPECT_EQ(r.exitCode, k.exitCode) << r.err.toStdString();
        // No case may print to stdout, whatever its exit code.
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        if (k.exitCode == 2) {
            // Exactly one newline, so the error is a single terminated line.
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.startsWith("quillmark-cli: ")) << r.err.toStdString();
        }
        if (!k.mustNotExist.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(k.mustNotExist));
        }
    }
    // Nothing but the inputs and the settings is left in the folder (no temporary files).
    QStringList files = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    // The tool may create the settings file itself, so it is left out of the comparison.
    files.removeAll("settings.ini");
    EXPECT_EQ(files, (QStringList{"damaged.qvxp", "good.qvxp", "notes.txt"}));
}

TEST_F(CliTest, ConvertMakesADesignWithItsGhostPicture)
{
    // Three colour bands, 12 x 6 pixels.
    QImage picture(12, 6, QImage::Format_RGB32);
    // Columns 0–3 are red, 4–7 green and 8–11 near white, each band full height, so an unscaled
    // conversion needs exactly three colours.
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 6; ++y)
            picture.setPixel(x, y,
                             x < 4       ? qRgb(200, 20, 20)
                                 : x < 8 ? qRgb(20, 160, 40)
                                         : qRgb(250, 250, 250));
    ASSERT_TRUE(picture.save(path("bands.png")));

    struct Case
    {
        QStringList options;
        int width, height, usedColors;
    };
    // --size sets the larger side and keeps the 2:1 shape, so 6 gives 6 x 3. --crop takes x, y,
    // width and height; cropping to the red band gives 4 x 6 with one colour. A colour count of -1
    // skips that check.
    const Case cases[] = {
        {{"--size", "12"}, 12, 6, 3},
        {{"--size", "6"}, 6, 3, -1}, // resampling mixes the bands' edges
        {{"--size", "12", "--colors", "2"}, 12, 6, 2},
        {{"--size", "12", "--crop", "0,0,4,6"}, 4, 6, 1}, // the size stops at the crop's larger side
        {{"--size", "12", "--dither", "floyd-steinberg", "--level", "50", "--palette", "Anchor"}, 12, 6, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.options.join(' ').toStdString());
        // Both outputs are removed first, so a file left by an earlier case cannot satisfy this
        // one.
        QFile::remove(path("out.qvxp"));
        QFile::remove(path("out.png"));
        const CliRun r = cli(QStringList{"convert", path("bands.png"), "-o", path("out.qvxp")} + k.options);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QJsonObject design = info(path("out.qvxp"));
        EXPECT_EQ(design["width"].toInt(), k.width);
        EXPECT_EQ(design["height"].toInt(), k.height);
        if (k.usedColors >= 0) {
            EXPECT_EQ(design["usedColors"].toInt(), k.usedColors);
        }
        // Without --palette the design uses DMC.
        EXPECT_EQ(design["palette"].toString(), k.options.contains("Anchor") ? "Anchor" : "DMC");
        EXPECT_FALSE(QImage(path("out.png")).isNull()); // the ghost picture beside the design
    }
}

TEST_F(CliTest, ConvertCleansUpAndMergesOnRequest)
{
    // Green with three single red stitches: isolated, and a colour of three cells.
    QImage picture(12, 6, QImage::Format_RGB32);
    picture.fill(qRgb(20, 160, 40));
    // The three points are far apart, so no red cell touches another. Each is therefore isolated,
    // and red covers three cells.
    for (QPoint p : {QPoint(1, 1), QPoint(6, 3), QPoint(10, 4)})
        picture.setPixel(p, qRgb(200, 20, 20));
    ASSERT_TRUE(picture.save(path("specks.png")));

    struct Case
    {
        QStringList options;
        int isolated, usedColors;
        QString reported; // a line of the output, or empty for none of the two
    };
    // --cleanup 1 replaces the three lone cells, leaving only green, while --cleanup 0 changes
    // nothing and reports nothing. --min-stitches 4 merges red because its 3 cells fall below 4.
    // --min-stitches 3 keeps red but still prints "Merged colours: 0", so that line appears
    // whenever the option is given.
    const Case cases[] = {
        {{}, 3, 2, {}},
        {{"--match", "oklab"}, 3, 2, {}},
        {{"--match", "ciede2000"}, 3, 2, {}},
        {{"--cleanup", "1"}, 0, 1, "Cleaned-up cells: 3"},
        {{"--cleanup", "0"}, 3, 2, {}},
        {{"--min-stitches", "4"}, 0, 1, "Merged colours: 1"},
        {{"--min-stitches", "3"}, 3, 2, "Merged colours: 0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.options.join(' ').toStdString());
        // The output is not removed between cases, so each run must write over the file the
        // previous case left.
        const CliRun r = cli(
            QStringList{"convert", path("specks.png"), "-o", path("specks.qvxp"), "--size", "12"}
            + k.options);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QJsonObject design = info(path("specks.qvxp"));
        EXPECT_EQ(design["isolated"].toInt(), k.isolated);
        EXPECT_EQ(design["usedColors"].toInt(), k.usedColors);
        if (k.reported.isEmpty()) {
            EXPECT_FALSE(r.out.contains("Cleaned-up") || r.out.contains("Merged")) << r.out.toStdString();
        } else {
            EXPECT_TRUE(r.out.contains(k.reported.toUtf8())) << r.out.toStdString();
        }
    }
}

TEST_F(CliTest, SaveIntoAReadOnlyFolderKeepsTheOldFile)
{
    const QString input = write("in.qvxp", QvxLayout().bytes());
    // The input is given read access beyond its owner, so the unprivileged run below can still
    // read it.
    QFile::setPermissions(input, QFile::Permissions(0x6444));
    const QString folder = path("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + "/design.qvxp";
    write("locked/design.qvxp", "old contents");
    // The folder loses its write permission, so creating the output or any temporary file inside
    // it must fail.
    QFile::setPermissions(folder, QFile::Permissions(0x5555));
    // Root writes into any folder: run the tool as an unprivileged user then.
    const uid_t user = geteuid() == 0 ? uid_t(65534) : uid_t(-1);
    const CliRun r = cli({"save-as", input, "-o", target}, user);
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    // The one-line error names the target path.
    EXPECT_TRUE(r.err.contains(target.toUtf8())) << r.err.toStdString();
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old contents"));
    // No temporary file is left beside the old file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"design.qvxp"});
    // Write permission is given back so the temporary folder can be removed.
    QFile::setPermissions(folder, QFile::Permissions(0x7777));
}

TEST_F(CliTest, HelpNamesTheFileCommands)
{
    // --help alone prints the general usage, which must name each file command with its arguments.
    const CliRun r = cli({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* word : {"new [-o OUT]", "save-as DESIGN -o OUT", "info DESIGN [--cells]"})
        EXPECT_TRUE(r.out.contains(word)) << word;
}

namespace {

// The zlib stream of `data` (qCompress puts its length in front).
QByteArray zlibStream(const QByteArray& data) { return qCompress(data).mid(4); }

// Computes the bitwise CRC-32 that a PNG chunk ends with. The register starts all ones and is
// inverted at the end. (0u - (crc & 1u)) is all ones when the low bit is set and zero otherwise,
// so the polynomial is XORed in without a branch.
quint32 crc32Of(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace

// Every command answers --help with its own usage, wherever the flag stands, and exits 0.
TEST_F(CliTest, EveryCommandHasItsOwnHelp)
{
    // Each of these commands must print only its own usage.
    const QStringList commands{"new", "save-as", "info", "convert", "layout", "export"};
    for (const QString& command : commands) {
        // The second form puts -h after a file that does not exist, so help must take effect
        // wherever the flag stands, without an error about the file.
        for (const QStringList& args :
             {QStringList{command, "--help"}, QStringList{command, "missing.qvxp", "-h"}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const CliRun r = cli(args);
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
            const QString text = QString::fromUtf8(r.out);
            EXPECT_TRUE(text.startsWith("Usage: quillmark-cli ")) << r.out.toStdString();
            // The first output line names the command between spaces.
            EXPECT_TRUE(text.section('\n', 0, 0).contains(" " + command + " ")) << r.out.toStdString();
            // Only this command's usage.
            for (const QString& other : commands) {
                if (other != command) {
                    // Another command's usage would start on a line indented by two spaces.
                    EXPECT_FALSE(text.contains("\n  " + other + " ")) << other.toStdString();
                }
            }
            EXPECT_EQ(text.contains("Page options:"), command == "layout" || command == "export");
        }
    }
    const CliRun unknown = cli({"frobnicate", "--help"});
    // An unknown command is a usage error, even with --help.
    EXPECT_EQ(unknown.exitCode, 1);
}

// A picture whose colour profile libpng complains about converts without a word on stderr.
TEST_F(CliTest, PictureLibraryWarningsStayQuiet)
{
    // An 8 x 8 PNG with a colour profile chunk too short to be one.
    const auto chunk = [](const QByteArray& type, const QByteArray& data) {
        // Each chunk is its data length as 4 big-endian bytes, then the type, the data, and the
        // CRC of type plus data, also big-endian.
        QByteArray c;
        const quint32 n = quint32(data.size());
        c.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
        c += type + data;
        const quint32 crc = crc32Of(type + data);
        c.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
        return c;
    };
    QByteArray rows;
    // Each of the 8 scanlines starts with a filter byte of 0 and holds 8 pixels of three bytes
    // each.
    for (int y = 0; y < 8; ++y) {
        rows.append('\0');
        for (int x = 0; x < 8; ++x)
            rows.append(char(200)).append(char(30)).append(char(30));
    }
    const QByteArray ihdr = QByteArray::fromHex("0000000800000008") + QByteArray::fromHex("0802000000");
    // The profile name "bad", its terminator, a compression method byte of 0, then a zlib stream
    // of 40 bytes that form no colour profile.
    const QByteArray iccp = QByteArray("bad\0\0", 5) + zlibStream(QByteArray(40, 'x'));
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a") + chunk("IHDR", ihdr) + chunk("iCCP", iccp)
        + chunk("IDAT", zlibStream(rows)) + chunk("IEND", {});
    QFile f(path("profile.png"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png);
    f.close();
    // Qt still loads the file, so the test checks only that the library's complaint stays off
    // stderr.
    ASSERT_FALSE(QImage(path("profile.png")).isNull());

    const CliRun r = cli({"convert", path("profile.png"), "-o", path("profile.qvxp")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}
