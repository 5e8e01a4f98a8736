// quillmark-cli layout, run as a separate process with its settings in a temporary folder and
// the shipped data: the JSON page table for picture and printer pages, the page options, and
// the exit codes of wrong use.
#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::CliRun;

// Fixture for the layout command. All its tests share one temporary folder: the suite setup
// converts the sample picture into design.qvxp there once, and every run reads that design and
// uses the same settings.ini. The tests therefore rely on the suite setup having run first.
class LayoutCliTest : public ::testing::Test
{
protected:
    // Runs once before the suite's first test. If the conversion fails, the assertion reports the
    // converter's error output, and the later layout runs then have no design to read.
    static void SetUpTestSuite()
    {
        // Created with new so it outlives this function until the suite teardown. Destroying a
        // QTemporaryDir removes its folder, which takes the design and the settings file with it.
        s_dir = new QTemporaryDir;
        // A 30 x 20 design of five colours, converted from the shipped sample picture.
        const CliRun r = cli({"convert", testsupport::shippedDataDir() + "/samples/chelsea.png", "-o",
                              design(), "--size", "30", "--colors", "5"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    // Deleting the directory removes everything the runs wrote. Resetting the pointer keeps a
    // later suite run from seeing a dangling static.
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    // Path of the design written by the setup conversion. It is only valid while s_dir is set.
    static QString design() { return s_dir->filePath("design.qvxp"); }

    // Runs the built command-line binary, whose path comes from the QUILLMARK_CLI compile
    // definition, as a separate process. It passes settings.ini inside the temporary folder, so
    // the runs neither read nor change any settings outside it.
    static CliRun cli(const QStringList& args)
    {
        return testsupport::runCli(QStringLiteral(QUILLMARK_CLI), s_dir->filePath("settings.ini"), args);
    }

    // Runs layout on the shared design with extra options and parses standard output as JSON.
    // EXPECT rather than ASSERT lets the caller keep going. On a failed run the output is no JSON
    // object, so the returned object is empty and every field read from it gives 0 or an empty
    // string, which makes the later checks fail visibly.
    static QJsonObject layout(const QStringList& options)
    {
        const CliRun r = cli(QStringList{"layout", design()} + options);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out).object();
    }

    // Set only between SetUpTestSuite and TearDownTestSuite. The fixture owns it.
    static QTemporaryDir* s_dir;
};

QTemporaryDir* LayoutCliTest::s_dir = nullptr;

} // namespace

// Export pages are 900 x 800 pictures. The usable page is 875 = 900 - 15 - 10 wide (left and right
// inline border) and 770 = 800 - 15 - 15 high (top and bottom).
TEST_F(LayoutCliTest, ExportPagesOfTheExportSettings)
{
    const QJsonObject l = layout({"--export"});
    const QJsonObject m = l["metrics"].toObject();
    EXPECT_EQ(m["pagewidth"].toInt(), 875);
    EXPECT_EQ(m["pageheight"].toInt(), 770);
    EXPECT_EQ(m["pagewidthReal"].toInt(), 900);
    EXPECT_EQ(m["pageheightReal"].toInt(), 800);
    EXPECT_EQ(m["gridWidthPx"].toDouble(), 20);
    EXPECT_EQ(m["gridHeightPx"].toDouble(), 20);
    EXPECT_EQ(m["borderPX"].toInt(), 30);
    EXPECT_EQ(m["keyWidthPx"].toInt(), 180);
    EXPECT_EQ(m["keyHeightPx"].toInt(), 18);
    EXPECT_EQ(m["titleHeightPx"].toInt(), 30);
    EXPECT_EQ(m["CommentHeightPX"].toInt(), 45);
    EXPECT_EQ(m["LegendDistance"].toInt(), 15);
    EXPECT_EQ(m["mmPx"].toDouble(), 3.0);
    // Comparing the whole object catches an extra or missing side as well as a wrong width.
    EXPECT_EQ(m["inlineBorderPX"].toObject(),
              (QJsonObject{{"Left", 15}, {"Top", 15}, {"Right", 10}, {"Bottom", 15}}));

    // 30 x 20 cells fit on the first page; the key of five colours goes onto a page beside it.
    EXPECT_EQ(l["hpages"].toInt(), 2);
    // A single row of pages: the chart and the key sit side by side.
    EXPECT_EQ(l["vpages"].toInt(), 1);
    EXPECT_EQ(l["pageNumber"].toInt(), 2);
    const QJsonArray pages = l["pages"].toArray();
    ASSERT_EQ(pages.size(), 2);
    const QJsonObject first = pages[0].toObject();
    EXPECT_EQ(first["col"].toInt(), 0);
    EXPECT_EQ(first["row"].toInt(), 0);
    EXPECT_EQ(first["PrintStitches"].toString(), "psBoth");
    EXPECT_EQ(first["pageNum"].toInt(), 1);
    EXPECT_EQ(first["cellsX"].toInt(), 30);
    EXPECT_EQ(first["cellsY"].toInt(), 20);
    // Cell indexes are zero-based, so 30 columns run from 0 to 29.
    EXPECT_EQ(first["cellXLast"].toInt(), 29);
    // x starts after the 15-pixel left border. y is 90 = 30 (title) + 45 (comment) + 15 (top
    // border).
    EXPECT_EQ(first["xOffcetPx"].toInt(), 15);
    EXPECT_EQ(first["yOffcetPx"].toInt(), 90);
    EXPECT_TRUE(first["isLeft"].toBool());
    EXPECT_TRUE(first["isTop"].toBool());
    const QJsonObject key = pages[1].toObject();
    EXPECT_EQ(key["col"].toInt(), 1);
    // The key page holds all five entries in one key column and no chart cells.
    EXPECT_TRUE(key["keysOnly"].toBool());
    EXPECT_EQ(key["keycount"].toInt(), 5);
    EXPECT_EQ(key["keycols"].toInt(), 1);
    // Only the presence of these fields is checked here; their values depend on the layout.
    for (const char* field :
         {"hasKeys", "keyOffset", "keyFirst", "KeyRestart", "cellYFirst", "cellYLast", "cellXFirst"})
        EXPECT_TRUE(key.contains(field)) << field;
}

// Each case runs the layout with one set of options and compares the page count, the ordered page
// kinds and the key position. SCOPED_TRACE prints the options, so a failure names its case. The
// case with no options runs the printer layout on the default A4 page checked below.
TEST_F(LayoutCliTest, PageOptionsChangeTheTable)
{
    struct Case
    {
        QStringList options;
        int pages;
        QStringList kinds; // of every page, in order
        QString position;
    } cases[] = {
        {{"--export", "--width", "300", "--height", "400", "--grid", "5"},
         2,
         {"psBoth", "psBoth"},
         "pSeparate"},
        {{"--export", "--key", "right"}, 1, {"psBoth"}, "pRight"},
        {{"--export", "--no-legend"}, 1, {"psBoth"}, "pSeparate"},
        {{"--export", "--no-design", "--key", "top"}, 1, {"psBoth"}, "pSeparate"},
        {{"--export", "--title-page", "--info", "--contents", "--labels"},
         6,
         {"psBookHeader", "psBoth", "psBoth", "psLabels", "psContents", "psBookFooter"},
         "pSeparate"},
        {{"--export", "--page-numbers", "--no-inline-border", "--backstitches-separate"},
         2,
         {"psCrossStitchOnly", "psCrossStitchOnly"},
         "pSeparate"},
        {{}, 2, {"psBoth", "psBoth"}, "pSeparate"},
        {{"--paper", "a3", "--landscape", "--grid", "1000", "--key", "left"}, 1, {"psBoth"}, "pLeft"},
        // Even tiles: the cover, the tiles, the key lines on a page of their own.
        {{"--tiles"}, 3, {"psBookHeader", "psBoth", "psCrossStitchOnly"}, "pSeparate"},
        {{"--tiles", "--grid", "1000", "--overlap", "0"},
         4,
         {"psBookHeader", "psBoth", "psBoth", "psCrossStitchOnly"},
         "pSeparate"},
    };
    // Each case starts a new process on the same shared design.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const QJsonObject l = layout(c.options);
        const QJsonArray pages = l["pages"].toArray();
        EXPECT_EQ(l["pageNumber"].toInt(), c.pages);
        QStringList kinds;
        for (const QJsonValue& p : pages)
            kinds << p.toObject()["PrintStitches"].toString();
        // The kinds are joined with spaces, so a mismatch prints both full sequences in one
        // message.
        EXPECT_EQ(kinds.join(' ').toStdString(), c.kinds.join(' ').toStdString());
        EXPECT_EQ(l["position"].toString(), c.position);
    }

    // Reruns the small-picture case to check that the width, height and grid options reach the
    // metrics.
    const QJsonObject small = layout({"--export", "--width", "300", "--height", "400", "--grid", "5"});
    EXPECT_EQ(small["metrics"].toObject()["pagewidthReal"].toInt(), 300);
    EXPECT_EQ(small["metrics"].toObject()["pageheightReal"].toInt(), 400);
    EXPECT_EQ(small["metrics"].toObject()["gridWidthPx"].toDouble(), 5);
    // The stitch-steps pages follow the chart and key rows, left to right.
    int steps = 0;
    // With two table columns (chart and key), stitch-steps page number k is expected at row 1 + k
    // div 2 and column k mod 2. For example, the third page (k = 2) goes to row 2, column 0.
    for (const QJsonValue& p : layout({"--export", "--stitch-steps"})["pages"].toArray()) {
        const QJsonObject page = p.toObject();
        if (page["PrintStitches"].toString() == "psStitchList") {
            EXPECT_EQ(page["row"].toInt(), 1 + steps / 2);
            EXPECT_EQ(page["col"].toInt(), steps % 2);
            ++steps;
        }
    }
    // Guards against the loop above passing without having seen any stitch-steps page.
    EXPECT_GE(steps, 1);
    const QJsonObject a3 = layout({"--paper", "a3", "--landscape", "--grid", "1000"});
    EXPECT_EQ(a3["metrics"].toObject()["pagewidthReal"].toInt(), 4961); // 420 mm at 300 dpi
    // 297 mm at 300 dpi rounds to 3508 pixels.
    EXPECT_EQ(a3["metrics"].toObject()["pageheightReal"].toInt(), 3508);
    const QJsonObject a4 = layout({});
    // The default printer page is A4 portrait: 210 mm at 300 dpi rounds to 2480 pixels.
    EXPECT_EQ(a4["metrics"].toObject()["pagewidthReal"].toInt(), 2480);
    EXPECT_EQ(a4["metrics"].toObject()["pageheightReal"].toInt(), 3508);
    const QJsonObject numbered = layout({"--export", "--page-numbers", "--no-inline-border"});
    // Without the inline border only the page-number strip is taken from the 800-pixel picture,
    // leaving 790.
    EXPECT_EQ(numbered["metrics"].toObject()["pageheight"].toInt(), 790);
}

TEST_F(LayoutCliTest, TilesReportTheirOverlap)
{
    // The classic table has no overlap field; tiles have theirs, 2 unless given, and their cell
    // ranges include it.
    EXPECT_FALSE(layout({}).contains("overlap"));
    const struct
    {
        QStringList options;
        int overlap;
    } cases[] = {{{"--tiles", "--grid", "1000"}, 2},
                 {{"--tiles", "--grid", "1000", "--overlap", "5"}, 5},
                 {{"--tiles", "--grid", "1000", "--overlap", "0"}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const QJsonObject l = layout(c.options);
        // The default of -1 tells a missing field apart from an overlap of 0.
        EXPECT_EQ(l["overlap"].toInt(-1), c.overlap);
        // 30 columns of 1 cm: more than one tile across.
        QList<QJsonObject> row;
        // Collects the chart pages of the first tile row, those starting at cell row 0, in the
        // order of the JSON array.
        for (const QJsonValue& p : l["pages"].toArray())
            if (p.toObject()["PrintStitches"].toString() == "psBoth"
                && p.toObject()["cellYFirst"].toInt() == 0)
                row << p.toObject();
        ASSERT_GE(row.size(), 2);
        EXPECT_EQ(row.first()["cellXFirst"].toInt(), 0);
        // Each tile starts overlap cells before the previous one ends. For example, if the
        // previous tile ends at 14 with overlap 2, the next starts at 13.
        for (qsizetype i = 1; i < row.size(); ++i)
            EXPECT_EQ(row[i]["cellXFirst"].toInt(), row[i - 1]["cellXLast"].toInt() + 1 - c.overlap);
        // The last tile must reach the design's last column, 29.
        EXPECT_EQ(row.last()["cellXLast"].toInt(), 29);
    }
}

// Wrong use of the command must exit with 1 and a design that cannot be read with 2. Every failing
// run must print nothing on standard output and an explanation on standard error.
TEST_F(LayoutCliTest, WrongUseAndUnreadableDesigns)
{
    struct Case
    {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{"layout"}, 1},
        {{"layout", design(), "--key", "middle"}, 1},
        {{"layout", design(), "--width", "500"}, 1},          // picture size without --export
        {{"layout", design(), "--export", "--landscape"}, 1}, // paper with --export
        {{"layout", design(), "--export", "--grid", "0"}, 1},
        {{"layout", design(), "--grid", "50"}, 1}, // below 0.9 mm
        {{"layout", design(), "--paper", "b5"}, 1},
        {{"layout", design(), "--bogus"}, 1},
        {{"layout", design(), design()}, 1},
        {{"layout", design(), "--grid"}, 1},
        {{"layout", design(), "--overlap", "2"}, 1}, // overlap without --tiles
        {{"layout", design(), "--tiles", "--overlap", "6"}, 1},
        {{"layout", design(), "--tiles", "--overlap", "-1"}, 1},
        {{"layout", s_dir->filePath("missing.qvxp")}, 2},
    };
    // The cases only read the shared design, so their order does not matter.
    for (const Case& c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
}
