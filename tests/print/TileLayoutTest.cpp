// The even-tile page layout: the fewest page columns and rows that hold the chart, pages of
// even size (within one cell), neighbours repeating the overlap, the page order (cover, chart
// pages, their copies with back stitches, key pages) and the key pages' lines.
#include "print/PaperDevice.h"
#include "print/TPreview.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct Tiles
{
    TPreview preview;
    TPrintOptions options;
    TLayoutInput input;
};

Tiles tiles(int W, int H, int overlap, int grid = 300, TFormat format = fPortrait, bool exportMode = false)
{
    Tiles t;
    t.options.evenTiles = true;
    t.options.overlap = overlap;
    t.options.exportMode = exportMode;
    t.options.gridX = t.options.gridY = grid;
    t.input.width = W;
    t.input.height = H;
    t.input.keyCount = 3;
    t.preview.position = pSeparate;
    if (!exportMode)
        t.preview.setPrinterMetrics(paperDevice(QPageSize::A4, format, 300), t.options, t.input);
    t.preview.calc(t.options, t.input);
    return t;
}

// The first and last cell of each page column (along x) or page row (along y) of the chart
// pages, from the table.
std::vector<std::pair<int, int>> cuts(const TPreview& p, bool alongX)
{
    std::map<int, std::pair<int, int>> byFirst;
    for (const auto& [pos, page] : p.pages)
        if (isChartPage(page))
            byFirst[alongX ? page.cellXFirst : page.cellYFirst] = alongX
                ? std::make_pair(page.cellXFirst, page.cellXLast)
                : std::make_pair(page.cellYFirst, page.cellYLast);
    std::vector<std::pair<int, int>> out;
    for (const auto& [first, cut] : byFirst)
        out.push_back(cut);
    return out;
}

// Cells a tile holds across and down: the page without its ruler margin.
int fitAcross(const TPreview& p) { return int((p.pagewidth - p.borderPX) / p.gridWidthPx); }
int fitDown(const TPreview& p) { return int((p.pageheight - p.borderPX) / p.gridHeightPx); }

} // namespace

TEST(TileLayoutTest, FewestEvenPagesRepeatingTheOverlap)
{
    const struct
    {
        const char* name;
        int W, H, overlap, grid;
        TFormat format;
        bool exportMode;
        int columns, rows; // expected page columns and rows (0: only the general rules)
    } cases[] = {
        {"the README sample", 120, 80, 2, 300, fPortrait, false, 3, 1},
        {"the README sample at 2.5 mm", 120, 80, 2, 250, fPortrait, false, 2, 1},
        {"one page", 30, 20, 2, 300, fPortrait, false, 1, 1},
        {"exactly one page wide", 58, 20, 2, 300, fPortrait, false, 1, 1},
        {"one cell more than a page", 59, 20, 2, 300, fPortrait, false, 2, 1},
        {"no overlap", 120, 200, 0, 300, fPortrait, false, 0, 0},
        {"the largest overlap", 300, 300, 5, 300, fLandscape, false, 0, 0},
        {"one column high and wide", 1, 400, 3, 300, fPortrait, false, 1, 0},
        {"small cells", 500, 500, 2, 90, fPortrait, false, 0, 0},
        {"picture pages", 200, 90, 2, 300, fPortrait, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Tiles t = tiles(c.W, c.H, c.overlap, c.grid, c.format, c.exportMode);
        const TPreview& p = t.preview;
        ASSERT_FALSE(p.pageTooSmall);
        EXPECT_EQ(p.overlap, c.overlap);
        for (const bool alongX : {true, false}) {
            const int cells = alongX ? c.W : c.H;
            const int fit = alongX ? fitAcross(p) : fitDown(p);
            const auto cut = cuts(p, alongX);
            ASSERT_FALSE(cut.empty());
            if ((alongX ? c.columns : c.rows) > 0) {
                EXPECT_EQ(int(cut.size()), alongX ? c.columns : c.rows) << (alongX ? "columns" : "rows");
            }
            // The fewest: one page fewer could not hold the chart with its overlaps.
            const int k = int(cut.size());
            if (k > 1) {
                EXPECT_GT(cells + (k - 2) * c.overlap, (k - 1) * fit);
            }
            EXPECT_EQ(cut.front().first, 0);
            EXPECT_EQ(cut.back().second, cells - 1);
            int smallest = INT_MAX, largest = 0;
            for (size_t i = 0; i < cut.size(); ++i) {
                const int size = cut[i].second - cut[i].first + 1;
                EXPECT_LE(size, fit);
                smallest = std::min(smallest, size);
                largest = std::max(largest, size);
                if (i > 0) {
                    EXPECT_EQ(cut[i].first, cut[i - 1].second + 1 - c.overlap) << "page " << i;
                }
            }
            EXPECT_LE(largest - smallest, 1);
        }
        // Every tile has its ruler; the repeated cells are marked on the pages after the first
        // of their row or column.
        for (const auto& [pos, page] : p.pages) {
            if (!isChartPage(page))
                continue;
            EXPECT_EQ(page.cellsX, page.cellXLast - page.cellXFirst + 1);
            EXPECT_EQ(page.cellsY, page.cellYLast - page.cellYFirst + 1);
            EXPECT_EQ(page.overlapLeft, page.cellXFirst > 0 ? c.overlap : 0);
            EXPECT_EQ(page.overlapTop, page.cellYFirst > 0 ? c.overlap : 0);
        }
    }
}

TEST(TileLayoutTest, OverlapShrinksToWhatAPageCanRepeat)
{
    // Cells of 2 cm: a tile holds 8 columns and 11 rows on A4 portrait.
    const Tiles t = tiles(40, 40, 5, 2000);
    ASSERT_FALSE(t.preview.pageTooSmall);
    EXPECT_LT(t.preview.overlap, fitAcross(t.preview));
    EXPECT_LT(t.preview.overlap, fitDown(t.preview));
    // A page that cannot hold one cell lays nothing out.
    Tiles tiny;
    tiny.options.evenTiles = true;
    tiny.options.exportMode = true;
    tiny.input.width = tiny.input.height = 10;
    tiny.input.jpegWidth = 40;
    tiny.input.jpegHeight = 40;
    tiny.input.jpegGrid = 50;
    tiny.preview.calc(tiny.options, tiny.input);
    EXPECT_TRUE(tiny.preview.pageTooSmall);
    EXPECT_TRUE(tiny.preview.pages.empty());
}

TEST(TileLayoutTest, PageOrderCoverChartCopiesWithStitchesKey)
{
    const struct
    {
        const char* name;
        bool back, knots, title, legend;
        std::vector<TPrintStitches> order; // the kinds of the numbered pages
    } cases[] = {
        {"plain", false, false, true, true, {psBookHeader, psBoth, psBoth, psBoth, psCrossStitchOnly}},
        {"back stitches",
         true,
         false,
         true,
         true,
         {psBookHeader, psCrossStitchOnly, psCrossStitchOnly, psCrossStitchOnly, psBoth, psBoth, psBoth,
          psCrossStitchOnly}},
        {"French knots alone",
         false,
         true,
         false,
         true,
         {psCrossStitchOnly, psCrossStitchOnly, psCrossStitchOnly, psBoth, psBoth, psBoth,
          psCrossStitchOnly}},
        {"no key", false, false, true, false, {psBookHeader, psBoth, psBoth, psBoth}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tiles t;
        t.options.evenTiles = true;
        t.options.overlap = 2;
        t.options.title = c.title;
        t.options.legend = c.legend;
        t.input.width = 120;
        t.input.height = 80;
        t.input.keyCount = 5;
        t.input.backKeyCount = c.back ? 1 : 0;
        t.input.hasBackOrRhodes = c.back;
        t.input.hasFrenchKnots = c.knots;
        t.preview.setPrinterMetrics(paperDevice(QPageSize::A4, fPortrait, 300), t.options, t.input);
        t.preview.calc(t.options, t.input);
        std::vector<TPrintStitches> kinds;
        int number = 0;
        for (const auto& [pos, page] : t.preview.pages) {
            kinds.push_back(page.PrintStitches);
            EXPECT_EQ(page.pageNum, ++number);
            if (page.PrintStitches == psCrossStitchOnly && page.keysOnly) {
                EXPECT_EQ(page.keyFirst, 0);
            }
        }
        EXPECT_EQ(kinds, c.order);
        EXPECT_EQ(t.preview.pageNumber, int(c.order.size()));
    }
}

TEST(TileLayoutTest, KeyPagesHoldEveryLine)
{
    // A heading before the cross entries and one before the back-stitch entries.
    const struct
    {
        int cross, back, lines;
    } cases[] = {{0, 0, 0}, {1, 0, 2}, {0, 2, 3}, {40, 0, 41}, {150, 30, 182}};
    for (const auto& c : cases) {
        EXPECT_EQ(TPreview::tileKeyLineCount(c.cross, c.back), c.lines);
        Tiles t;
        t.options.evenTiles = true;
        t.input.width = t.input.height = 10;
        t.input.keyCount = c.cross + c.back;
        t.input.backKeyCount = c.back;
        t.preview.setPrinterMetrics(paperDevice(QPageSize::A4, fPortrait, 300), t.options, t.input);
        t.preview.calc(t.options, t.input);
        int next = 0;
        for (const auto& [pos, page] : t.preview.pages) {
            if (!page.keysOnly)
                continue;
            EXPECT_EQ(page.keyFirst, next);
            EXPECT_GE(page.keycount, 1);
            EXPECT_LE(page.keycount, t.preview.tileKeyLinesPerPage);
            next += page.keycount;
        }
        EXPECT_EQ(next, c.lines) << c.cross << " + " << c.back;
    }
}
