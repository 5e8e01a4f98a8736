// The page layout: page metrics for a printer page and for picture export, the cutting of a
// design into pages for every key position, the key places, back-stitch copies, extra pages,
// the filter and the numbering.
#include "print/PaperDevice.h"
#include "print/TPreview.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// All five key positions, for checks that must hold for each of them.
const TPosition kPositions[] = {pLeft, pTop, pRight, pBottom, pSeparate};

// One layout run: the preview that computes and holds the page table, the options and input given
// to it, and calc's result. A false result goes with a key that had to fall back to a separate
// page.
struct Layout
{
    TPreview preview;
    TPrintOptions options;
    TLayoutInput input;
    bool fitted = true;

    const PrintPages& pages() const { return preview.pages; }
    // Finds the page at a table column and row. A missing page records a failure and returns a
    // reference to a static default page, so the calling check can go on without dereferencing
    // end().
    const TMyPage& at(int col, int row) const
    {
        static const TMyPage none;
        auto it = preview.pages.find({col, row});
        EXPECT_NE(it, preview.pages.end()) << "no page at " << col << "," << row;
        return it == preview.pages.end() ? none : it->second;
    }
    bool has(int col, int row) const { return preview.pages.count({col, row}) > 0; }
};

// Runs the layout for a W x H design with n key entries; `setup` adjusts the options and the
// input before the run. Printer runs use an A4 portrait page at 300 dpi.
template <typename Setup>
Layout run(bool exportMode, TPosition position, int W, int H, int n, Setup setup,
           const TPageDevice& paper = paperDevice(QPageSize::A4, fPortrait, 300))
{
    // The order of steps matters. Mode, size and key count are set before setup so setup can
    // override them. The position is set before the metrics, and the printer metrics are set only
    // in printer mode. calc builds the table last and reports whether the key fitted where it was
    // asked for.
    Layout l;
    l.options.exportMode = exportMode;
    l.input.width = W;
    l.input.height = H;
    l.input.keyCount = n;
    setup(l.options, l.input);
    l.preview.position = position;
    if (!exportMode)
        l.preview.setPrinterMetrics(paper, l.options, l.input);
    l.fitted = l.preview.calc(l.options, l.input);
    return l;
}
// Overload for runs that need no changes to the defaults; its setup lambda does nothing.
Layout run(bool exportMode, TPosition position, int W, int H, int n)
{
    return run(exportMode, position, W, H, n, [](TPrintOptions&, TLayoutInput&) {});
}

// Key-list indexes shown on the pages of one kind (back-stitch copies or the rest), each as
// often as it is shown.
std::multiset<int> keyPlaces(const TPreview& p, int n, bool backCopies)
{
    // Walks the pages of the chosen kind that show keys and turns every line and place into a key
    // index with TPreview::keyIndex. Indexes outside 0..n-1 are empty places and are dropped. The
    // result is a multiset, so an entry shown twice appears twice.
    std::multiset<int> shown;
    for (const auto& [pos, page] : p.pages) {
        // The comparison picks the back-stitch copies when backCopies is true and every other page
        // otherwise.
        if ((page.PrintStitches == psBackStitchOnly) != backCopies || !p.showsKeys(page))
            continue;
        for (int line = 0; line < page.keycols; ++line)
            for (int place = 0; place < page.keycount; ++place) {
                const int i = TPreview::keyIndex(page, line, place);
                if (i >= 0 && i < n)
                    shown.insert(i);
            }
    }
    return shown;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Page metrics

TEST(LayoutMetrics, ExportPageShrinksByTheBorderAndThePageNumberStrip)
{
    struct Case
    {
        bool border, numbers;
        int width, height;
    } cases[] = {
        {true, false, 875, 770},
        {false, false, 900, 800},
        {false, true, 900, 790},
        {true, true, 875, 760},
    };
    // On a 900 x 800 picture the inline border takes 25 pixels of width and 30 of height, and page
    // numbers take a 10-pixel strip. With both: 875 x (800 - 30 - 10) = 760.
    for (const Case& c : cases) {
        Layout l = run(true, pSeparate, 100, 100, 3, [&](TPrintOptions& o, TLayoutInput&) {
            o.inlineBorder = c.border;
            o.pageNumbers = c.numbers;
        });
        SCOPED_TRACE(testing::Message() << "border " << c.border << " numbers " << c.numbers);
        EXPECT_EQ(l.preview.pagewidth, c.width);
        EXPECT_EQ(l.preview.pageheight, c.height);
        EXPECT_EQ(l.preview.pagewidthReal, 900);
        EXPECT_EQ(l.preview.pageheightReal, 800);
        // Export uses fixed picture units: 72 pixels per inch, 3 pixels per mm, 20-pixel cells.
        EXPECT_EQ(l.preview.pixelsPerInch, 72);
        EXPECT_EQ(l.preview.mmPx, 3.0);
        EXPECT_EQ(l.preview.gridWidthPx, 20);
        EXPECT_EQ(l.preview.borderPX, 30);
        EXPECT_EQ(l.preview.keyWidthPx, 180);
        EXPECT_EQ(l.preview.keyHeightPx, 18);
        EXPECT_EQ(l.preview.titleHeightPx, 30);
        EXPECT_EQ(l.preview.CommentHeightPX, 45);
        EXPECT_EQ(l.preview.LegendDistance, 15);
        if (c.border) {
            // This QRect holds the four border widths in the order left, top, right, bottom. It is
            // not a rectangle, and it matches the JSON sides 15, 15, 10, 15.
            EXPECT_EQ(l.preview.inlineBorderPX, QRect(15, 15, 10, 15));
        }
    }
}

TEST(LayoutMetrics, ExportExampleHoldsFortyTwoColumnsOnTheFirstPage)
{
    const Layout l = run(true, pSeparate, 100, 100, 3);
    EXPECT_EQ(l.preview.pagewidth, 875);
    EXPECT_EQ(l.preview.pageheight, 770);
    EXPECT_EQ(l.at(0, 0).cellsX, 42); // Floor((875 - 30) / 20)
    // Rows: (770 - 75 - 30) / 20 = 665 / 20 = 33. Here 75 is the title and comment and 30 is the
    // ruler margin.
    EXPECT_EQ(l.at(0, 0).cellsY, (770 - 75 - 30) / 20);
    EXPECT_EQ(l.at(0, 0).xOffcetPx, 15);
    // The chart starts below the 75-pixel title and comment plus the 15-pixel top border.
    EXPECT_EQ(l.at(0, 0).yOffcetPx, 75 + 15);
}

// A4 at 300 dpi gives 2480 x 3508 pixels. The usable page is 185 x 267 mm: 210 - 15 - 10 by 297 -
// 15 - 15.
TEST(LayoutMetrics, PrinterPageFromTheDevice)
{
    const Layout l = run(false, pSeparate, 50, 50, 3);
    const TPreview& p = l.preview;
    EXPECT_EQ(p.pagewidthReal, 2480);
    EXPECT_EQ(p.pageheightReal, 3508);
    EXPECT_EQ(p.pagewidthmmReal, 210);
    EXPECT_EQ(p.pageheightmmReal, 297);
    EXPECT_EQ(p.pixelsPerInch, 300);
    // px and py are pixels per mm on each axis (about 11.81). The border is converted with Rnd on
    // each side separately.
    const double px = 2480.0 / 210, py = 3508.0 / 297;
    EXPECT_EQ(p.inlineBorderPX, QRect(Rnd(15 * px), Rnd(15 * py), Rnd(10 * px), Rnd(15 * py)));
    EXPECT_EQ(p.pagewidthmm, 185);
    EXPECT_EQ(p.pageheightmm, 267);
    EXPECT_EQ(p.pagewidth, 2480 - Rnd(25 * px));
    EXPECT_EQ(p.pageheight, 3508 - Rnd(30 * py));
    // mmPx comes from the usable width, so the 3 mm cells, the 60 mm key entries and the 0.6 mm
    // back-stitch lines all scale with it. The back-stitch width is truncated, not rounded.
    EXPECT_DOUBLE_EQ(p.mmPx, double(p.pagewidth) / p.pagewidthmm);
    EXPECT_DOUBLE_EQ(p.gridWidthPx, 3.0 * p.mmPx);
    EXPECT_EQ(p.keyWidthPx, Rnd(60 * p.mmPx));
    EXPECT_EQ(p.BackStitchLinesPx, int(p.mmPx * 60 / 100));
}

TEST(LayoutMetrics, KnittingCellsAreLower)
{
    const Layout ex = run(true, pSeparate, 10, 10, 1,
                          [](TPrintOptions&, TLayoutInput& in) { in.knittingMode = true; });
    // Knitting cells are 0.7 as high as they are wide: 20 * 0.7 = 14 pixels in export.
    EXPECT_EQ(ex.preview.gridWidthPx, 20);
    EXPECT_EQ(ex.preview.gridHeightPx, 14);
    const Layout pr = run(false, pSeparate, 10, 10, 1,
                          [](TPrintOptions&, TLayoutInput& in) { in.knittingMode = true; });
    // On printer pages the cell height uses the vertical scale mmPy.
    EXPECT_DOUBLE_EQ(pr.preview.gridHeightPx, 3.0 * pr.preview.mmPy * 0.7);
}

// ---------------------------------------------------------------------------------------------
// Page tables

TEST(LayoutTable, SmallDesignWithASeparateKeyHasTwoPages)
{
    // Both modes give the same two-page table for a 10 x 10 design with one key entry: the chart,
    // then a key page.
    for (bool exportMode : {true, false}) {
        const Layout l = run(exportMode, pSeparate, 10, 10, 1);
        SCOPED_TRACE(exportMode ? "export" : "printer");
        EXPECT_EQ(l.pages().size(), 2u);
        EXPECT_EQ(l.preview.hpages, 2);
        EXPECT_EQ(l.preview.vpages, 1);
        EXPECT_EQ(l.preview.pageNumber, 2);
        EXPECT_EQ(l.at(0, 0).pageNum, 1);
        EXPECT_EQ(l.at(0, 0).PrintStitches, psBoth);
        EXPECT_EQ(l.at(0, 0).cellsX, 10);
        EXPECT_EQ(l.at(0, 0).cellsY, 10);
        EXPECT_TRUE(l.at(1, 0).keysOnly);
        EXPECT_EQ(l.at(1, 0).pageNum, 2);
        EXPECT_EQ(l.at(1, 0).keycols, 1);
    }
}

TEST(LayoutTable, NoColoursGiveNoKeyPlaces)
{
    // With no key entries, no page is a key page or holds key places at any position, and calc
    // still reports a fit.
    for (TPosition pos : kPositions) {
        const Layout l = run(true, pos, 100, 80, 0);
        SCOPED_TRACE(positionName(pos).toStdString());
        EXPECT_TRUE(l.fitted);
        EXPECT_EQ(l.preview.keyLines, 0);
        for (const auto& [at, page] : l.pages()) {
            EXPECT_FALSE(page.keysOnly);
            EXPECT_FALSE(page.hasKeys);
            EXPECT_EQ(page.keycount, 0);
        }
        // hpages times vpages equals the page count, so the table is a full rectangle without
        // gaps.
        EXPECT_EQ(l.preview.hpages, int(l.pages().size()) / l.preview.vpages);
    }
}

TEST(LayoutTable, BackStitchCopiesOnlyWithBackOrRhodesStitches)
{
    struct Case
    {
        bool separate, hasBack;
        bool copies;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    // Copies are made only when back stitches are printed separately and the design has back or
    // Rhodes stitches. A plain run gives the table height used to find each copy's original.
    for (const Case& c : cases) {
        const Layout l = run(true, pSeparate, 100, 80, 3, [&](TPrintOptions& o, TLayoutInput& in) {
            o.backStitchesSeparate = c.separate;
            in.hasBackOrRhodes = c.hasBack;
        });
        const Layout plain = run(true, pSeparate, 100, 80, 3);
        SCOPED_TRACE(testing::Message() << "separate " << c.separate << " back " << c.hasBack);
        int chart = 0, back = 0;
        for (const auto& [at, page] : l.pages()) {
            if (page.PrintStitches == psBackStitchOnly) {
                ++back;
                // The copy lies one table height below its original.
                const TMyPage& orig = l.at(at.col, at.row - plain.preview.vpages);
                EXPECT_EQ(orig.cellXFirst, page.cellXFirst);
                EXPECT_EQ(orig.cellYFirst, page.cellYFirst);
                EXPECT_FALSE(page.keysOnly);
            } else if (!page.keysOnly) {
                ++chart;
                EXPECT_EQ(page.PrintStitches, c.separate ? psCrossStitchOnly : psBoth);
            }
        }
        // One copy per chart page, and the table's height doubles.
        EXPECT_EQ(back, c.copies ? chart : 0);
        EXPECT_EQ(l.preview.vpages, plain.preview.vpages * (c.copies ? 2 : 1));
    }
}

TEST(LayoutTable, GridNumbersDecideTheCellsOfLaterPages)
{
    // Printer pages: G follows "Grid numbers". Without it only the first page row and column
    // keep the ruler margin; with it every page keeps it.
    for (bool numbers : {false, true}) {
        // 300 x 300 cells need several A4 pages each way, so page (1,1) exists.
        const Layout l = run(false, pSeparate, 300, 300, 3,
                             [&](TPrintOptions& o, TLayoutInput&) { o.gridNumbers = numbers; });
        SCOPED_TRACE(numbers ? "grid numbers" : "no grid numbers");
        const TMyPage& first = l.at(0, 0);
        const TMyPage& inner = l.at(1, 1);
        EXPECT_EQ(l.preview.gridNumbersFlag, numbers);
        if (numbers) {
            EXPECT_EQ(inner.cellsX, first.cellsX);
            EXPECT_GT(inner.cellsY, first.cellsY); // the title and comment stay on page 1
        } else {
            EXPECT_GT(inner.cellsX, first.cellsX);
            // Page (0,1) skips the title and the top ruler that (1,0) carries, so it holds more
            // rows.
            EXPECT_GT(l.at(0, 1).cellsY, l.at(1, 0).cellsY);
        }
    }
    // Runs for export leave G as the last printer run set it.
    Layout l = run(false, pSeparate, 30, 30, 1,
                   [](TPrintOptions& o, TLayoutInput&) { o.gridNumbers = true; });
    l.options.exportMode = true;
    l.options.gridNumbers = false;
    // The same preview is recalculated, so the flag it holds is the one the printer run set.
    l.preview.calc(l.options, l.input);
    EXPECT_TRUE(l.preview.gridNumbersFlag);
}

TEST(LayoutTable, SeparateKeyPagesAreNumberedWithinTheirRow)
{
    // 100 x 80 cells on 900 x 800 pictures: 42 and 43 columns, 33 and 38 rows per page; key
    // columns of (770 - 60) div 18 = 39 entries: 300 entries need 8, 4 per page: two key pages.
    const Layout l = run(true, pSeparate, 100, 80, 300);
    // 4 = three chart columns (42 + 43 + 15 = 100 cells) plus one key column. 3 = 33 + 38 + 9 = 80
    // rows.
    EXPECT_EQ(l.preview.hpages, 4);
    EXPECT_EQ(l.preview.vpages, 3);
    EXPECT_EQ(l.at(0, 0).cellsX, 42);
    EXPECT_EQ(l.at(1, 0).cellsX, 43);
    EXPECT_EQ(l.at(2, 0).cellsX, 15);
    EXPECT_EQ(l.at(0, 0).cellsY, 33);
    EXPECT_EQ(l.at(0, 1).cellsY, 38);
    EXPECT_EQ(l.at(0, 2).cellsY, 9);
    EXPECT_TRUE(l.at(3, 0).keysOnly);
    EXPECT_TRUE(l.at(3, 1).keysOnly);
    // The eight key columns fill two key pages, so the third row has no page in the key column.
    EXPECT_FALSE(l.has(3, 2));
    EXPECT_EQ(l.at(3, 0).keycols, 4);
    EXPECT_EQ(l.at(3, 1).keycols, 4);
    // Numbering runs row by row, left to right, skipping the missing (3,2): 11 pages.
    const std::vector<std::pair<int, int>> order = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1},
                                                    {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}};
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(l.at(order[i].first, order[i].second).pageNum, int(i) + 1);
    EXPECT_EQ(l.preview.pageNumber, 11);
}

// Each case lists the page kinds and table places in iteration order. The pages must be numbered
// 1, 2, ... in that same order. Pages that are switched off leave their places empty; other pages
// do not move up. For example, the stitch list stays at row 2 when the chart row is gone.
TEST(LayoutTable, ExtraPagesAndTheFilter)
{
    struct Case
    {
        const char* name;
        void (*setup)(TPrintOptions&);
        std::vector<TPrintStitches> kinds; // in page order
        std::vector<TPagePos> places;
    } cases[] = {
        {"chart and key", [](TPrintOptions&) {}, {psBoth, psBoth}, {{0, 0}, {1, 0}}},
        {"title",
         [](TPrintOptions& o) { o.title = true; },
         {psBookHeader, psBoth, psBoth},
         {{0, 0}, {0, 1}, {1, 1}}},
        {"no design", [](TPrintOptions& o) { o.design = false; }, {psBoth}, {{1, 0}}},
        {"no legend", [](TPrintOptions& o) { o.legend = false; }, {psBoth}, {{0, 0}}},
        {"labels, contents, info",
         [](TPrintOptions& o) { o.labels = o.contents = o.info = true; },
         {psBoth, psBoth, psLabels, psContents, psBookFooter},
         {{0, 0}, {1, 0}, {0, 1}, {0, 2}, {0, 3}}},
        {"everything extra without chart and key",
         [](TPrintOptions& o) {
             o.design = o.legend = false;
             o.title = o.labels = o.contents = o.info = o.stitchList = true;
         },
         {psBookHeader, psStitchList, psLabels, psContents, psBookFooter},
         {{0, 0}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}},
    };
    for (const Case& c : cases) {
        const Layout l = run(true, pSeparate, 10, 10, 5,
                             [&](TPrintOptions& o, TLayoutInput&) { c.setup(o); });
        SCOPED_TRACE(c.name);
        std::vector<TPrintStitches> kinds;
        std::vector<TPagePos> places;
        int number = 0;
        for (const auto& [at, page] : l.pages()) {
            kinds.push_back(page.PrintStitches);
            places.push_back(at);
            EXPECT_EQ(page.pageNum, ++number);
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(places, c.places);
        EXPECT_EQ(l.preview.pageNumber, number);
    }
}

TEST(LayoutTable, ChartPagesGoWithoutTheDesignAlsoWhenTheyHoldNoKeyPlace)
{
    // A design without colours has no key place on any page; its chart pages are still chart
    // pages and go when the chart is not selected.
    const Layout l = run(true, pRight, 100, 100, 0, [](TPrintOptions& o, TLayoutInput&) {
        o.design = false;
        o.info = true;
    });
    // Only the information page is left.
    ASSERT_EQ(l.pages().size(), 1u);
    EXPECT_EQ(l.pages().begin()->second.PrintStitches, psBookFooter);
}

TEST(LayoutTable, StitchStepsPagesRunLeftToRight)
{
    // a = 875 div 180 = 4 columns, b = (770 - 30) div 18 = 41 lines: 164 lines a page.
    struct Case
    {
        int height, lines;
        int pages;
    } cases[] = {{10, 153, 1}, {10, 154, 2}, {100, 400, 4}, {100, 1000, 7}};
    // Whatever the count, the k-th stitch-steps page is expected at column k mod hpages, row
    // firstRow + k div hpages. For example, with hpages 2, k = 3 lands at column 1, one row below
    // the first.
    for (const Case& c : cases) {
        const Layout l = run(true, pSeparate, 100, c.height, 3, [&](TPrintOptions& o, TLayoutInput& in) {
            o.stitchList = true;
            in.stitchListLength = c.lines;
        });
        SCOPED_TRACE(testing::Message() << c.height << " rows, " << c.lines << " lines");
        std::vector<TPagePos> places;
        for (const auto& [at, page] : l.pages())
            if (page.PrintStitches == psStitchList)
                places.push_back(at);
        ASSERT_EQ(int(places.size()), c.pages);
        const int hp = l.preview.hpages;
        const int firstRow = places.front().row;
        for (int g = 0; g < c.pages; ++g)
            EXPECT_EQ(places[g], (TPagePos{g % hp, firstRow + g / hp}));
        // The table ends with the last stitch-steps row: 7 pages on 4 columns add 2 rows.
        EXPECT_EQ(l.preview.vpages, firstRow + (c.pages + hp - 1) / hp);
    }
}

TEST(LayoutTable, LabelPagesHoldTwoHundredSeventyLabels)
{
    struct Case
    {
        int n, pages;
    } cases[] = {{1, 1}, {270, 1}, {271, 2}, {540, 2}, {541, 3}};
    // A label page holds 270 entries, so 271 entries need 2 pages and 541 need 3.
    for (const Case& c : cases) {
        const Layout l = run(true, pSeparate, 10, 10, c.n,
                             [](TPrintOptions& o, TLayoutInput&) { o.labels = true; });
        int labels = 0;
        for (const auto& [at, page] : l.pages())
            labels += page.PrintStitches == psLabels;
        EXPECT_EQ(labels, c.pages) << c.n << " entries";
    }
    const Layout none = run(true, pSeparate, 10, 10, 0,
                            [](TPrintOptions& o, TLayoutInput&) { o.labels = true; });
    // With no entries there is no label page at all.
    for (const auto& [at, page] : none.pages())
        EXPECT_NE(page.PrintStitches, psLabels);
}

TEST(LayoutTable, TooManyColoursBesideTheChartFallBackToSeparate)
{
    for (TPosition pos : {pTop, pLeft}) {
        // 2000 entries cannot be placed beside the chart at the top or the left. calc returns
        // false, switches the position to separate, and gives exactly the table of a separate run.
        const Layout l = run(true, pos, 100, 100, 2000);
        SCOPED_TRACE(positionName(pos).toStdString());
        EXPECT_FALSE(l.fitted);
        EXPECT_EQ(l.preview.position, pSeparate);
        const Layout separate = run(true, pSeparate, 100, 100, 2000);
        EXPECT_EQ(l.pages(), separate.pages());
    }
    // Ten entries fit above the chart, so the position is kept.
    const Layout fits = run(true, pTop, 100, 100, 10);
    EXPECT_TRUE(fits.fitted);
    EXPECT_EQ(fits.preview.position, pTop);
}

TEST(LayoutTable, KeyOnTheRightOverflowsOntoKeyPagesInTheSameRow)
{
    // 40 x 60 cells: one page column of 33 and 27 rows, key columns of 36 + 30 places, 7 of
    // them, none fitting right of the 800-pixel chart: two key pages per row, 4 columns each.
    const Layout l = run(true, pRight, 40, 60, 400);
    const TMyPage& last = l.at(0, 0);
    // A positive offset puts the key to the right of the chart on the first page.
    EXPECT_GT(last.keyOffset, 0);
    // Every page row ends with the same number of key pages.
    std::map<int, int> perRow;
    // Key pages beside the chart are recognised by holding no chart columns.
    for (const auto& [at, page] : l.pages())
        if (page.cellsX == 0)
            ++perRow[at.row];
    ASSERT_FALSE(perRow.empty());
    for (const auto& [row, count] : perRow)
        EXPECT_EQ(count, perRow.begin()->second) << "row " << row;
    // The table is the one chart column plus the key pages of a row.
    EXPECT_EQ(l.preview.hpages, 1 + perRow.begin()->second);
}

// ---------------------------------------------------------------------------------------------
// Properties over a table of designs and options

struct PropertyCase
{
    bool exportMode;
    int page; // 0: the default page; 1: a small picture or a large landscape sheet
    TPosition position;
    bool legendSize, inlineBorder, pageNumbers, gridNumbers;
    int W, H, n;
};

// Builds every combination: 2 modes x 2 pages x 5 positions x 16 flag sets x 6 sizes x 6 key
// counts = 11520 cases. Flag bits 1, 2, 4 and 8 select legendSize, inlineBorder, pageNumbers and
// gridNumbers.
std::vector<PropertyCase> propertyCases()
{
    std::vector<PropertyCase> cases;
    const std::pair<int, int> sizes[] = {{1, 1}, {5, 3}, {10, 10}, {60, 200}, {250, 40}, {300, 300}};
    for (bool ex : {true, false})
        for (int page : {0, 1})
            for (TPosition pos : kPositions)
                for (int flags = 0; flags < 16; ++flags)
                    for (auto [W, H] : sizes)
                        for (int n : {0, 1, 7, 39, 120, 500})
                            cases.push_back({ex, page, pos, bool(flags & 1), bool(flags & 2), bool(flags & 4),
                                             bool(flags & 8), W, H, n});
    return cases;
}

// One line naming every field of a case, for failure messages.
std::string describe(const PropertyCase& c)
{
    return (testing::Message() << (c.exportMode ? "export " : "printer ") << "page " << c.page << " "
                               << positionName(c.position).toStdString() << " legendSize " << c.legendSize
                               << " border " << c.inlineBorder << " numbers " << c.pageNumbers
                               << " grid numbers " << c.gridNumbers << " design " << c.W << "x" << c.H
                               << " n " << c.n)
        .GetString();
}

// With backSeparate, both the option and the input stitches are set, so back-stitch copies are
// made. Page 1 means a 300 x 250 picture with 8-pixel cells in export, or an A3 landscape sheet at
// 150 dpi with gridX 1500 and gridY 700 on the printer.
Layout runCase(const PropertyCase& c, bool backSeparate = false)
{
    const auto setup = [&](TPrintOptions& o, TLayoutInput& in) {
        o.legendSize = c.legendSize;
        o.inlineBorder = c.inlineBorder;
        o.pageNumbers = c.pageNumbers;
        o.gridNumbers = c.gridNumbers;
        o.backStitchesSeparate = backSeparate;
        in.hasBackOrRhodes = backSeparate;
        if (c.page == 1) {
            // A picture smaller than three key entries; a sheet with large cells.
            in.jpegWidth = 300;
            in.jpegHeight = 250;
            in.jpegGrid = 8;
            o.gridX = 1500;
            o.gridY = 700;
        }
    };
    if (c.page == 1 && !c.exportMode)
        return run(false, c.position, c.W, c.H, c.n, setup, paperDevice(QPageSize::A3, fLandscape, 150));
    return run(c.exportMode, c.position, c.W, c.H, c.n, setup);
}

TEST(LayoutProperty, EveryKeyEntryIsShownExactlyOnce)
{
    // Failures are counted over all cases, but only the first ten are reported so the output stays
    // readable.
    int failures = 0;
    for (const PropertyCase& c : propertyCases()) {
        for (bool back : {false, true}) {
            const Layout l = runCase(c, back);
            // Entries 0..n-1 must each appear exactly once on the pages that are not copies.
            const std::multiset<int> shown = keyPlaces(l.preview, c.n, false);
            std::multiset<int> expected;
            for (int i = 0; i < c.n; ++i)
                expected.insert(i);
            bool ok = shown == expected;
            // The back-stitch copies repeat the key beside the chart, at most once each.
            const std::multiset<int> again = keyPlaces(l.preview, c.n, true);
            for (int i : again)
                ok = ok && again.count(i) == 1;
            if (!ok && ++failures <= 10)
                ADD_FAILURE() << describe(c) << (back ? " with back-stitch copies" : "") << ": "
                              << shown.size() << " places shown for " << c.n << " entries";
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(LayoutProperty, KeyPlacesLieOnTheUsablePage)
{
    // Every key place that holds an entry, a 60 x 6 mm box where the key painter puts it,
    // measured from the usable page's top-left corner.
    int failures = 0;
    for (const PropertyCase& c : propertyCases()) {
        const Layout l = runCase(c);
        const TPreview& p = l.preview;
        // Page offsets include the inline border (yOffcetPx is 90 = 75 + 15 in export), so the
        // border is subtracted to measure from the usable page's corner.
        const qint32 il = c.inlineBorder ? p.borderLeftPx() : 0;
        const qint32 it = c.inlineBorder ? p.borderTopPx() : 0;
        const qint32 header = p.titleHeightPx + p.CommentHeightPX;
        std::string problem;
        for (const auto& [at, page] : p.pages) {
            if (!p.showsKeys(page))
                continue;
            for (int line = 0; line < page.keycols; ++line)
                for (int place = 0; place < page.keycount; ++place) {
                    if (TPreview::keyIndex(page, line, place) >= c.n)
                        continue;
                    qint32 left = 0, top = 0;
                    // Left and separate keys stack entries down columns from the chart's top. Top
                    // and bottom keys run entries across lines. Right keys start at keyOffset and
                    // clear the title and comment only on the top page row.
                    switch (p.position) {
                    case pLeft:
                    case pSeparate:
                        left = line * p.keyWidthPx;
                        top = page.yOffcetPx - it + place * p.keyHeightPx;
                        break;
                    case pTop:
                        left = place * p.keyWidthPx;
                        top = header + line * p.keyHeightPx;
                        break;
                    case pRight:
                        left = page.keyOffset - il + line * p.keyWidthPx;
                        top = (page.isTop ? header : 0) + place * p.keyHeightPx;
                        break;
                    case pBottom:
                        left = place * p.keyWidthPx;
                        top = page.keyOffset - it + line * p.keyHeightPx;
                        break;
                    }
                    // A place leaving the usable page on any side is a problem; only the last one
                    // found per case is reported.
                    if (left < 0 || top < 0 || left + p.keyWidthPx > p.pagewidth
                        || top + p.keyHeightPx > p.pageheight)
                        problem = (testing::Message() << "page " << at.col << "," << at.row << " key place "
                                                      << line << "," << place << " at " << left << "," << top
                                                      << " on " << p.pagewidth << " x " << p.pageheight)
                                      .GetString();
                }
        }
        if (!problem.empty() && ++failures <= 10)
            ADD_FAILURE() << describe(c) << ": " << problem;
    }
    EXPECT_EQ(failures, 0);
}

TEST(LayoutProperty, ChartPagesCoverEveryCellOnceAndFitTheirPage)
{
    int failures = 0;
    for (const PropertyCase& c : propertyCases()) {
        const Layout l = runCase(c);
        const TPreview& p = l.preview;
        // One counter per design cell; every counter must end at exactly 1.
        std::vector<int> covered(size_t(c.W) * c.H, 0);
        const qint32 il = c.inlineBorder ? p.borderLeftPx() : 0;
        const qint32 it = c.inlineBorder ? p.borderTopPx() : 0;
        std::string problem;
        for (const auto& [at, page] : p.pages) {
            // Pages without chart columns hold only keys and are skipped.
            if (!isChartPage(page) || page.cellsX == 0)
                continue;
            if (page.cellXLast - page.cellXFirst + 1 != page.cellsX
                || page.cellYLast - page.cellYFirst + 1 != page.cellsY)
                problem = "first/last cells disagree with the counts";
            for (int y = page.cellYFirst; y <= page.cellYLast; ++y)
                for (int x = page.cellXFirst; x <= page.cellXLast; ++x)
                    if (x >= 0 && x < c.W && y >= 0 && y < c.H)
                        ++covered[size_t(y) * c.W + x];
                    else
                        problem = "a cell outside the design";
            // The chart with its ruler margin (the painters' origin) inside the usable page.
            const bool G = p.gridNumbersFlag;
            // The ruler margin borderPX is counted where the page has one: on the first column and
            // row, or on every page when G is set. The 1e-6 allows for fractional cell sizes.
            const double right = page.xOffcetPx - il + ((page.isLeft || G) ? p.borderPX : 0)
                + page.cellsX * p.gridWidthPx;
            const double bottom = page.yOffcetPx - it + ((page.isTop || G) ? p.borderPX : 0)
                + page.cellsY * p.gridHeightPx;
            if (right > p.pagewidth + 1e-6 || bottom > p.pageheight + 1e-6)
                problem = (testing::Message()
                           << "page " << at.col << "," << at.row << " reaches " << right << " x " << bottom
                           << " on " << p.pagewidth << " x " << p.pageheight)
                              .GetString();
        }
        for (int v : covered)
            if (v != 1)
                problem = "a cell on " + std::to_string(v) + " pages";
        if (!problem.empty() && ++failures <= 10)
            ADD_FAILURE() << describe(c) << ": " << problem;
    }
    EXPECT_EQ(failures, 0);
}

TEST(LayoutProperty, PagesAreNumberedInTableOrder)
{
    for (const PropertyCase& c : propertyCases()) {
        // Only a small subset of cases, with back-stitch copies, keeps this check fast. Pages must
        // come in numbering order and lie inside the table.
        if (c.n != 120 || c.W != 300)
            continue;
        const Layout l = runCase(c, true);
        int number = 0;
        for (const auto& [at, page] : l.pages()) {
            ASSERT_EQ(page.pageNum, ++number) << describe(c);
            ASSERT_LT(at.col, l.preview.tableColumns()) << describe(c);
            ASSERT_LT(at.row, l.preview.vpages) << describe(c);
        }
        EXPECT_EQ(l.preview.pageNumber, number);
    }
}

TEST(LayoutFault, KeyOnTheLeftWithTheBorderLosesNoEntry)
{
    // The first page's key column holds (770 - 75) div 18 = 38 entries; counting it again
    // from the offset that includes the 15-pixel border would give 37 while the page below
    // starts at entry 38.
    const Layout l = run(true, pLeft, 100, 100, 60,
                         [](TPrintOptions& o, TLayoutInput&) { o.legendSize = false; });
    // The test expects page (0,0)'s KeyRestart to be the first index after the entries of (0,0),
    // (0,1) and (0,2).
    EXPECT_EQ(l.at(0, 0).keycount, 38);
    EXPECT_EQ(l.at(0, 1).keyFirst, 38);
    EXPECT_EQ(l.at(0, 2).keyFirst, l.at(0, 0).keycount + l.at(0, 1).keycount);
    EXPECT_EQ(l.at(0, 0).KeyRestart, l.at(0, 2).keyFirst + l.at(0, 2).keycount);
}

TEST(LayoutFault, NarrowDesignStillShowsItsKeyBesideTheChart)
{
    // Three cells are narrower than one key entry: the key still gets a place per row.
    for (TPosition pos : {pTop, pBottom}) {
        const Layout l = run(true, pos, 3, 3, 4);
        SCOPED_TRACE(positionName(pos).toStdString());
        // One place per key line and four lines for four entries.
        EXPECT_EQ(l.at(0, 0).keycount, 1);
        EXPECT_EQ(l.preview.keyLines, 4);
    }
}

// ---------------------------------------------------------------------------------------------
// Thumbnail map

TEST(LayoutThumbnails, PagesShowTheirAreasInTheirColours)
{
    // The title and stitch steps on a 10 x 10 design give the title at (0,0), the chart at (0,1),
    // the key at (1,1) and the steps at (0,2).
    Layout l = run(true, pSeparate, 10, 10, 3,
                   [](TPrintOptions& o, TLayoutInput&) { o.title = o.stitchList = true; });
    QImage img(300, 300, QImage::Format_ARGB32);
    // The black fill makes any pixel the map leaves unpainted stand out.
    img.fill(Qt::black);
    {
        // The painter is closed by leaving this scope before any pixel is read.
        QPainter painter(&img);
        l.preview.drawThumbnails(painter, img.size(), l.options);
    }
    // Cells of 150 x 100 fitted to a portrait 800:900 page -> 89 x 100.
    const auto has = [&](QRect r, QRgb colour) {
        // Returns on the first pixel of the colour, so a single pixel inside the cell is enough.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (img.pixel(x, y) == colour)
                    return true;
        return false;
    };
    const int w = 89, h = 100;
    EXPECT_TRUE(has(QRect(0, 0, w, h), qRgb(0x99, 0x99, 0x99)));     // title page
    EXPECT_TRUE(has(QRect(0, h, w, h), qRgb(0x13, 0xB6, 0x01)));     // chart
    EXPECT_TRUE(has(QRect(0, h, w, h), qRgb(0xFF, 0x75, 0xB4)));     // title strip
    EXPECT_TRUE(has(QRect(0, h, w, h), qRgb(0x11, 0x88, 0xFF)));     // comment strip
    EXPECT_TRUE(has(QRect(w, h, w, h), qRgb(0xFF, 0xDE, 0x24)));     // key page
    EXPECT_TRUE(has(QRect(0, 2 * h, w, h), qRgb(0xE5, 0xE5, 0xE5))); // stitch steps
    EXPECT_TRUE(has(QRect(0, h, w, h), qRgb(0, 0, 255)));            // page number
    // No chart green right of the two table columns.
    EXPECT_FALSE(has(QRect(2 * w + 1, 0, 300 - 2 * w - 1, 300), qRgb(0x13, 0xB6, 0x01)));
    // The corner pixel is white, not black: the map paints its background over the fill.
    EXPECT_EQ(img.pixel(299, 299), qRgb(255, 255, 255));
}

// Every chart page holds at least one cell, the first one included; pages that cannot hold one
// refuse the layout instead of giving blank pages.
TEST(LayoutTable, EveryChartPageHoldsACellOrTheLayoutIsRefused)
{
    const struct
    {
        const char* what;
        bool exportMode;
        int W, H, n;
        int jpegWidth, jpegHeight, jpegGrid, gridX;
        bool refused;
    } cases[] = {
        {"cells larger than the picture", true, 4, 3, 4, 900, 800, 1000, 0, true},
        {"a picture below its title", true, 60, 40, 6, 30, 30, 20, 0, true},
        // The inline border takes 25 x 30 pixels, the ruler margin 30 and the title 75.
        {"a picture one cell wide", true, 60, 40, 6, 75, 800, 20, 0, false},
        {"one row below the title", true, 60, 40, 6, 300, 160, 20, 0, false},
        {"printer cells larger than the sheet", false, 10, 10, 6, 0, 0, 0, 30000, true},
        {"the usual picture", true, 60, 40, 6, 900, 800, 20, 0, false},
    };
    // In the non-refused cases, what is left after the border, ruler and title fits exactly one
    // cell. 75 - 25 - 30 = 20 pixels is one column, and 160 - 30 - 30 - 75 = 25 holds one 20-pixel
    // row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (TPosition pos : kPositions) {
            const Layout l = run(c.exportMode, pos, c.W, c.H, c.n, [&](TPrintOptions& o, TLayoutInput& in) {
                in.jpegWidth = c.jpegWidth;
                in.jpegHeight = c.jpegHeight;
                in.jpegGrid = c.jpegGrid;
                if (c.gridX > 0)
                    o.gridX = o.gridY = c.gridX;
            });
            SCOPED_TRACE(positionName(pos).toStdString());
            EXPECT_EQ(l.preview.pageTooSmall, c.refused);
            // A refused layout must have an empty table and no page numbers.
            if (c.refused) {
                EXPECT_TRUE(l.pages().empty());
                EXPECT_EQ(l.preview.pageNumber, 0);
                continue;
            }
            int cells = 0;
            for (const auto& [at, page] : l.pages()) {
                if (!isChartPage(page) || page.cellsX * page.cellsY == 0)
                    continue;
                cells += page.cellsX * page.cellsY;
            }
            for (const auto& [at, page] : l.pages()) {
                // Key pages beside the chart are copies of a chart page without cells.
                const bool keyPage = page.cellsX == 0 && page.cellsY == 0 && page.hasKeys;
                if (isChartPage(page) && !keyPage) {
                    EXPECT_TRUE(page.cellsX > 0 && page.cellsY > 0)
                        << "blank chart page at " << at.col << "," << at.row;
                }
            }
            // The chart pages together must hold every cell of the design.
            EXPECT_EQ(cells, c.W * c.H);
        }
    }
}

// The same blank-page check over every property case. The first ten failures are reported.
TEST(LayoutProperty, NoChartPageIsBlank)
{
    int failures = 0;
    for (const PropertyCase& c : propertyCases()) {
        const Layout l = runCase(c);
        for (const auto& [at, page] : l.pages()) {
            // Key pages beside the chart are copies of a chart page without cells.
            const bool keyPage = page.cellsX == 0 && page.cellsY == 0 && page.hasKeys;
            if (isChartPage(page) && !keyPage && (page.cellsX < 1 || page.cellsY < 1) && ++failures <= 10)
                ADD_FAILURE() << describe(c) << ": blank page at " << at.col << "," << at.row;
        }
    }
    EXPECT_EQ(failures, 0);
}
