// quillmark-cli export, run as a separate process with its settings in a temporary folder and
// the shipped data: pictures of the page size with the export names, one PDF file whose text
// holds the chart's symbols, no file replaced without --overwrite, and the exit codes.
#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include "files/DesignFile.h"
#include "session/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

using testsupport::CliRun;

// Each test gets a fresh output folder in m_out, while the design and the settings file live in
// s_dir, made once for the whole suite; tests read the shared design but must write only below
// m_out, or later tests would see their files.
class ExportCliTest : public ::testing::Test
{
protected:
    // Runs once before the first test: the CLI's convert command turns the shipped sample into the
    // design that every test exports, so a broken convert shows up here rather than as a failure
    // in each test.
    static void SetUpTestSuite()
    {
        // A pointer, so the folder is created at suite setup and removed at suite teardown rather
        // than living as long as the program.
        s_dir = new QTemporaryDir;
        // A 60 x 40 design of six colours from the shipped sample: four export pages of chart
        // and a key page.
        const CliRun r = cli({"convert", testsupport::shippedDataDir() + "/samples/chelsea.png", "-o",
                              design(), "--size", "60", "--colors", "6"});
        // Without the design every test below would fail for the same reason, so the convert error
        // text is printed here.
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the design and the settings file with it.
        delete s_dir;
        // Reset so that a later setup starts from nothing rather than from a freed folder.
        s_dir = nullptr;
    }
    // QTemporaryDir can fail to create its folder; stopping here keeps out() from handing back
    // paths below a folder that does not exist.
    void SetUp() override { ASSERT_TRUE(m_out.isValid()); }

    // Only valid between SetUpTestSuite and TearDownTestSuite, while s_dir exists.
    static QString design() { return s_dir->filePath("Girl.qvxp"); }
    QString out(const QString& name) const { return m_out.filePath(name); }

    // Every run uses the same settings file in s_dir; inChild is the hook the tests below use to
    // set resource limits in the child process.
    static CliRun cli(const QStringList& args, std::function<void()> inChild = {})
    {
        return testsupport::runCli(QStringLiteral(QUILLMARK_CLI), s_dir->filePath("settings.ini"), args,
                                   120000, std::move(inChild));
    }

    // Asks the CLI's layout command how many pages the same options give and reads the
    // "pageNumber" field of its JSON output; if the output is not that JSON the result is 0, so
    // callers check it, as the first test does with ASSERT_GE.
    static int pageNumber(const QStringList& options)
    {
        const CliRun r = cli(QStringList{"layout", design()} + options);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out).object()["pageNumber"].toInt();
    }

    // The symbols of the colours the design uses, as the application gives them.
    static QString usedSymbols()
    {
        // Same settings file and shipped data as the CLI, so the symbols found here are the ones
        // the export draws.
        Session session({s_dir->filePath("settings.ini"), testsupport::shippedDataDir()});
        // The session is initialised before the design is opened into it.
        session.initialise();
        openDesignFile(session.document(), design());
        const TStitch& st = session.stitch();
        QString symbols;
        // Only colours the design actually uses (colorCount above zero) add their symbol, in the
        // order of the colour table.
        for (const auto& [key, info] : st.Colors) {
            if (info.colorCount > 0)
                symbols += st.chars.symbolAt(info.charID);
        }
        return symbols;
    }

    static QTemporaryDir* s_dir;
    QTemporaryDir m_out;
};

QTemporaryDir* ExportCliTest::s_dir = nullptr;

// Both tools must be on the PATH; tests that read PDF text or page data skip otherwise.
bool havePoppler()
{
    return !QStandardPaths::findExecutable("pdftotext").isEmpty()
        && !QStandardPaths::findExecutable("pdfinfo").isEmpty();
}

// Runs an external tool, waits up to 60 seconds and returns its standard output as UTF-8; standard
// error is dropped, and a timeout is recorded as a failure while the output read so far is still
// returned.
QString tool(const QString& name, const QStringList& args)
{
    QProcess p;
    p.start(name, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Picture export writes one file per export page, named after the design with the page number
// padded to the width of the page count.
TEST_F(ExportCliTest, PicturesOfThePageSizeWithTheExportNames)
{
    const int pages = pageNumber({"--export"});
    ASSERT_GE(pages, 2);
    // The padding width: with 12 pages digits is 2 and the first file is Girl_01.png; with 4 pages
    // it is 1 and the first is Girl_1.png.
    const int digits = int(QString::number(pages).size());
    // png and jpeg use the default 900 x 800 export page; the bmp case sets its own size and grid,
    // which can change the page count, so that case asks layout again with its options.
    const struct
    {
        const char* type;
        const char* format;
        QStringList options;
        QSize size;
    } cases[] = {
        {"png", "png", {}, {900, 800}},
        {"jpeg", "jpeg", {}, {900, 800}},
        {"bmp", "bmp", {"--width", "700", "--height", "600", "--grid", "15"}, {700, 600}},
    };
    for (const auto& c : cases) {
        // One folder per type, so the final count of entries counts only this export's files.
        const QString folder = out(QStringLiteral("pictures/%1").arg(c.type));
        const CliRun r = cli(QStringList{"export", design(), "-o", folder, "--type", c.type} + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Standard output carries one written path per line, in page order, which is why
        // written[i] is compared with page i + 1.
        const QStringList written = r.lines();
        const int expected = c.options.isEmpty() ? pages : pageNumber(QStringList{"--export"} + c.options);
        ASSERT_EQ(written.size(), expected) << c.type;
        for (int i = 0; i < written.size(); ++i) {
            const QString name =
                QStringLiteral("Girl_%1.%2").arg(i + 1, digits, 10, QLatin1Char('0')).arg(c.type);
            EXPECT_EQ(written[i], folder + "/" + name);
            QImageReader reader(written[i]);
            // The reader finds the format from the file's content, so a file named .jpeg holding
            // PNG data would fail here.
            EXPECT_EQ(reader.format(), c.format);
            const QImage page = reader.read();
            EXPECT_EQ(page.size(), c.size) << written[i].toStdString();
            EXPECT_EQ(page.pixelColor(1, 1), QColor(Qt::white)) << "the corner is the page's border";
        }
        // Nothing else in the folder: no temporary left behind.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                  written.size());
    }
}

TEST_F(ExportCliTest, OnePdfWhoseTextHoldsTheSymbols)
{
    // The charts folder does not exist yet in the fresh output folder, so the export has to create
    // it.
    const QString pdf = out("charts/Girl.pdf");
    const CliRun r = cli({"export", design(), "-o", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), QStringList{pdf});
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Checked before the possible skip, so the PDF header is tested even without poppler.
    EXPECT_TRUE(f.read(5) == "%PDF-");
    if (!havePoppler())
        GTEST_SKIP() << "pdftotext and pdfinfo are not installed";
    const QString info = tool("pdfinfo", {pdf});
    // Without options the PDF follows paper pages, so its count is compared with layout's count
    // for no options.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pageNumber({})))))
        << info.toStdString();
    // A4 is 595 x 842 points; the pattern also accepts 841 and decimals, which differ between
    // writers.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")))
        << info.toStdString();
    // Only the first page's text, sent to standard output by the "-" argument.
    const QString text = tool("pdftotext", {"-f", "1", "-l", "1", pdf, "-"});
    const QString symbols = usedSymbols();
    // Six comes from --colors 6 in the suite setup.
    ASSERT_EQ(symbols.size(), 6);
    // Each used symbol must be present as text, not just as drawn shapes, on the chart page.
    for (QChar s : symbols)
        EXPECT_TRUE(text.contains(s)) << "symbol U+" << QString::number(s.unicode(), 16).toStdString()
                                      << " is not text on the chart page";
}

TEST_F(ExportCliTest, NeverReplacesAFileUnlessTold)
{
    const QString folder = out("pictures");
    const CliRun first = cli({"export", design(), "-o", folder, "--type", "png"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const QStringList written = first.lines();
    ASSERT_FALSE(written.isEmpty());
    // One page replaced by other content: a refused export leaves it alone.
    QFile mine(written.last());
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly | QIODevice::Truncate));
    mine.write("mine");
    mine.close();
    QFile::remove(written.first());

    const CliRun again = cli({"export", design(), "-o", folder, "--type", "png"});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_TRUE(again.out.isEmpty());
    EXPECT_EQ(QString::fromUtf8(again.err).count('\n'), 1) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains("exists")) << again.err.toStdString();
    // The missing first page must still be missing: the refusal comes before any page is written.
    EXPECT_FALSE(QFileInfo::exists(written.first())) << "nothing written on a refusal";
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "mine");
    mine.close();

    // With --overwrite the same paths are written again and the replaced page is a full 900 x 800
    // picture once more.
    const CliRun forced = cli({"export", design(), "-o", folder, "--type", "png", "--overwrite"});
    ASSERT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    EXPECT_EQ(forced.lines(), written);
    EXPECT_EQ(QImage(written.last()).size(), QSize(900, 800));

    // A single PDF file follows the same rule: the second plain export is refused with exit code
    // 2.
    const QString pdf = out("Girl.pdf");
    ASSERT_EQ(cli({"export", design(), "-o", pdf}).exitCode, 0);
    EXPECT_EQ(cli({"export", design(), "-o", pdf}).exitCode, 2);
    EXPECT_EQ(cli({"export", design(), "-o", pdf, "--overwrite"}).exitCode, 0);
}

// Wrong use of the command line exits with 1, a failure while loading or writing exits with 2.
TEST_F(ExportCliTest, ExitCodesOfWrongUseAndFailures)
{
    // A plain file, so that out("file/x") asks for a folder below a file.
    QFile blocker(out("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QFile broken(out("broken.qvxp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a design");
    broken.close();
    // A design whose name the export names cannot hold.
    const QString colon = out("a:b.qvxp");
    ASSERT_TRUE(QFile::copy(design(), colon));

    const struct
    {
        const char* what;
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {"no -o", {"export", design()}, 1, "-o"},
        {"no design", {"export", "-o", out("x")}, 1, "design"},
        {"unknown type", {"export", design(), "-o", out("x"), "--type", "gif"}, 1, "--type"},
        {"unknown option", {"export", design(), "-o", out("x"), "--colour"}, 1, "--colour"},
        {"paper for pictures", {"export", design(), "-o", out("x"), "--paper", "a3"}, 1, "--paper"},
        {"unreadable design", {"export", out("missing.qvxp"), "-o", out("x")}, 2, ""},
        {"broken design", {"export", out("broken.qvxp"), "-o", out("x")}, 2, ""},
        {"folder below a file",
         {"export", design(), "-o", out("file/x"), "--type", "png"},
         2,
         "Foldername is not valid"},
        {"name not valid", {"export", colon, "-o", out("x"), "--type", "png"}, 2, "Filename is not valid"},
        {"pdf below a file", {"export", design(), "-o", out("file/x.pdf")}, 2, ""},
    };
    // An empty message matches any error text, so those cases only check the exit code.
    for (const auto& c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << c.what << ": " << r.err.toStdString();
        // Only failures are held to a single line of error output.
        if (c.exitCode == 2) {
            EXPECT_EQ(QString::fromUtf8(r.err).count('\n'), 1) << c.what << ": " << r.err.toStdString();
        }
    }
    // None of the cases may have created the output path.
    EXPECT_FALSE(QFileInfo::exists(out("x")));
}

TEST_F(ExportCliTest, PdfPagesFollowThePaperOptions)
{
    if (!havePoppler())
        GTEST_SKIP() << "pdfinfo is not installed";
    const struct
    {
        QStringList options;
        const char* pageSize; // as pdfinfo reports it, in points
    } cases[] = {
        {{}, "595(\\.\\d+)? x 84[12](\\.\\d+)? pts"},
        {{"--landscape"}, "84[12](\\.\\d+)? x 595(\\.\\d+)? pts"},
        {{"--paper", "letter"}, "612 x 792 pts"},
        // Export-sized pages: the picture's pixels at 72 dpi.
        {{"--export", "--width", "600", "--height", "500"}, "600 x 500 pts"},
    };
    for (const auto& c : cases) {
        // One path for all cases; each export after the first relies on --overwrite.
        const QString pdf = out("paper.pdf");
        const CliRun r = cli(QStringList{"export", design(), "-o", pdf, "--overwrite"} + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QString info = tool("pdfinfo", {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+") + c.pageSize)))
            << c.options.join(' ').toStdString() << "\n"
            << info.toStdString();
        // The expected count comes from layout with the same options, so landscape or export-sized
        // pages change it accordingly.
        EXPECT_TRUE(
            info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pageNumber(c.options)))))
            << c.options.join(' ').toStdString() << "\n"
            << info.toStdString();
    }
}

namespace {

// A file that cannot be opened reads as empty, which is why the earlier file is asserted to be
// non-empty before the comparison.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Files in `folder` other than `keep`: a failed export leaves no temporary file behind.
QStringList strayFiles(const QString& folder, const QStringList& keep)
{
    // Hidden and system files are listed too, so a temporary with a leading dot is still found;
    // folders are not listed.
    QStringList stray;
    for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!keep.contains(f))
            stray << f;
    }
    return stray;
}

// In the child: no file may grow past `bytes`, as on a nearly full disk.
std::function<void()> fileSizeLimit(rlim_t bytes)
{
    return [bytes] {
        // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG, reported as "File too
        // large", instead of the signal's default action ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        // The current limits are read first so that only the soft limit changes and the hard limit
        // stays as it was.
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}

} // namespace

// A write that fails at any point, the very last bytes included, fails the export: exit 2, one
// message naming the file and the reason, the earlier file as it was, no temporary file left.
TEST_F(ExportCliTest, AFailedWriteKeepsTheEarlierFile)
{
    const QString folder = out("full");
    // The folder must exist before the first export, so strayFiles lists it in every case.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pdf = folder + "/Girl.pdf";
    // How large the PDF is, written elsewhere.
    const QString probe = out("probe.pdf");
    // Written without a limit to learn the PDF's size; the limits below are taken from it.
    ASSERT_EQ(cli({"export", design(), "-o", probe}).exitCode, 0);
    const qint64 size = QFileInfo(probe).size();
    // A size above 1000 keeps the three limits apart: for 4000 bytes they are 1, 2000 and 3900.
    ASSERT_GT(size, 1000);

    const struct
    {
        const char* where;
        rlim_t limit;
    } cases[] = {
        {"at the first write", 1},
        {"half way", rlim_t(size / 2)},
        {"in the last bytes", rlim_t(size - 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // The earlier file: other pages, other bytes.
        ASSERT_EQ(cli({"export", design(), "-o", pdf, "--landscape", "--overwrite"}).exitCode, 0);
        const QByteArray earlier = contentOf(pdf);
        ASSERT_FALSE(earlier.isEmpty());

        const CliRun r = cli({"export", design(), "-o", pdf, "--overwrite"}, fileSizeLimit(c.limit));
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        const QString err = QString::fromUtf8(r.err);
        EXPECT_EQ(err.count('\n'), 1) << r.err.toStdString();
        // The message names the file in the platform's native separators.
        EXPECT_TRUE(err.contains(QDir::toNativeSeparators(pdf))) << r.err.toStdString();
        EXPECT_TRUE(err.contains("File too large")) << r.err.toStdString();
        EXPECT_EQ(contentOf(pdf), earlier);
        // Only Girl.pdf may remain: whatever the failed export wrote on the way is gone.
        EXPECT_EQ(strayFiles(folder, {"Girl.pdf"}), QStringList());
    }

    // Pictures: the failure is told once, in the tool's words, with the system's reason.
    const QString pictures = out("pictures");
    const CliRun r = cli({"export", design(), "-o", pictures, "--type", "png"}, fileSizeLimit(2000));
    EXPECT_EQ(r.exitCode, 2);
    const QString err = QString::fromUtf8(r.err);
    EXPECT_EQ(err.count('\n'), 1) << r.err.toStdString();
    // The message starts with the tool's name and its own words for the failure.
    EXPECT_TRUE(err.startsWith("quillmark-cli: Cannot write the page picture")) << r.err.toStdString();
    EXPECT_TRUE(err.contains("File too large")) << r.err.toStdString();
    // The reason must be the system's, not a generic text.
    EXPECT_FALSE(err.contains("Unknown error")) << r.err.toStdString();
    // A pictures folder that was never created also lists no files, so this passes both when the
    // folder is missing and when it is empty.
    EXPECT_EQ(strayFiles(pictures, {}), QStringList());
}

TEST_F(ExportCliTest, TheTypeFollowsTheExtensionOfThePath)
{
    const struct
    {
        const char* what;
        QStringList args;
        int exitCode;
        QStringList written; // relative to the output folder
        const char* message;
    } cases[] = {
        {"png by its extension", {"-o", "page.png"}, 0, {"page_1.png", "page_5.png"}, ""},
        {"jpg by its extension", {"-o", "sub/shot#.jpg"}, 0, {"sub/shot1.jpeg"}, ""},
        {"bmp, any case", {"-o", "p.BMP"}, 0, {"p_1.bmp"}, ""},
        {"--type agreeing", {"-o", "agree.png", "--type", "png"}, 0, {"agree_1.png"}, ""},
        {"--type contradicting", {"-o", "page.jpg", "--type", "png"}, 1, {}, "does not match"},
        {"pdf type, png path", {"-o", "page.png", "--type", "pdf"}, 1, {}, "does not match"},
        {"no extension: a folder", {"-o", "plain"}, 0, {"plain/Girl_1.jpeg"}, ""},
    };
    // In the jpg case the # in the name takes the page number without an underscore and the file
    // ends in .jpeg; a path without extension is a folder of jpeg files.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList args{"export", design(), "--overwrite"};
        for (const QString& a : c.args)
            args << (a.contains('.') || a == "plain" ? out(a) : a);
        const CliRun r = cli(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        for (const QString& f : c.written) {
            // The lists of expected files name only some pages; each named page must be among the
            // printed paths.
            EXPECT_TRUE(r.lines().contains(out(f))) << f.toStdString() << "\n" << r.out.toStdString();
            EXPECT_FALSE(QImageReader(out(f)).read().isNull()) << f.toStdString();
            // The file holds the type its name says.
            EXPECT_EQ(QImageReader(out(f)).format(), QFileInfo(f).suffix().toLower().toLatin1())
                << f.toStdString();
        }
    }
    // The contradicting jpg case wrote nothing.
    EXPECT_FALSE(QFileInfo::exists(out("page.jpg")));
}

TEST_F(ExportCliTest, RefusalsNameWhatIsWrong)
{
    QFile blocker(out("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder with a .pdf name, so a PDF path that is a folder is refused by its extension alone
    // as well.
    ASSERT_TRUE(QDir().mkpath(out("folder.pdf")));
    ASSERT_TRUE(QDir().mkpath(out("folder")));

    const struct
    {
        const char* what;
        QStringList args;
        QString message;
    } cases[] = {
        {"a PDF path that is a folder",
         {"-o", out("folder"), "--type", "pdf"},
         QString("Cannot write the PDF file \"%1\": it is a folder.").arg(out("folder"))},
        {"a .pdf folder",
         {"-o", out("folder.pdf")},
         QString("Cannot write the PDF file \"%1\": it is a folder.").arg(out("folder.pdf"))},
        {"a folder below a file",
         {"-o", out("file/x"), "--type", "png"},
         QString("Foldername is not valid: %1").arg(out("file/x"))},
        {"pages no cell fits on",
         {"-o", out("grid"), "--export", "--grid", "1000"},
         "A page cannot hold one cell of the chart."},
        {"pages below their title",
         {"-o", out("tiny"), "--export", "--width", "30", "--height", "30"},
         "A page cannot hold one cell of the chart."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun r = cli(QStringList{"export", design()} + c.args);
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(r.err).count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(c.message)) << r.err.toStdString();
    }
    // Neither refused export created its output folder.
    EXPECT_FALSE(QFileInfo::exists(out("grid")));
    EXPECT_FALSE(QFileInfo::exists(out("tiny")));
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// A page larger than the memory the tool may take is refused before it is drawn, with its size.
TEST_F(ExportCliTest, APageLargerThanTheMemoryIsRefusedAtOnce)
{
    const CliRun r = cli({"export", design(), "-o", out("huge"), "--type", "png", "--export", "--width",
                          "32767", "--height", "32767"},
                         [] {
                             // An address space of 3 GB: a 32767 x 32767 page needs 4 GB alone.
                             rlimit limit{};
                             getrlimit(RLIMIT_AS, &limit);
                             // Three shifted by 30 is 3 GiB; the shift is done on rlim_t so that
                             // it cannot overflow an int.
                             limit.rlim_cur = rlim_t(3) << 30;
                             setrlimit(RLIMIT_AS, &limit);
                         });
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("32767 x 32767")) << r.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.err).count('\n'), 1) << r.err.toStdString();
    // The refusal comes before any output is created.
    EXPECT_FALSE(QFileInfo::exists(out("huge")));
}
#endif
