// Isolated-stitch cleanup and rare-colour merging on small hand-made rasters, and their
// invariants on random ones.

#include "convert/StitchCleanup.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <map>
#include <string>
#include <vector>

namespace {

// One letter per colour, '.' for an empty cell.
const std::map<char, ColorKey>& letters()
{
    // Built once on first use. B and C each differ from A by 10 in red only, so they tie on
    // distance from A.
    static const std::map<char, ColorKey> m{
        {'A', makeColorKey(100, 100, 100)}, // grey
        {'B', makeColorKey(110, 100, 100)}, // as far from A as C is
        {'C', makeColorKey(90, 100, 100)},  {'R', makeColorKey(200, 0, 0)},
        {'S', makeColorKey(180, 0, 0)},                                     // near R
        {'G', makeColorKey(0, 200, 0)},     {'H', makeColorKey(0, 180, 0)}, // near G
    };
    return m;
}

// The first row's length gives the width. Every row must be that long, and a letter missing from
// the table makes at() throw.
KeyRaster raster(const std::vector<std::string>& rows)
{
    KeyRaster r(int(rows.front().size()), int(rows.size()));
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            r.at(x, y) = c == '.' ? kEmptyCell : letters().at(c);
        }
    }
    return r;
}

// Maps keys back to letters. A key that matches no letter prints as '?', so a colour that did not
// exist before shows up in the comparison.
std::vector<std::string> text(const KeyRaster& r)
{
    std::vector<std::string> rows;
    for (int y = 0; y < r.height; ++y) {
        std::string row;
        for (int x = 0; x < r.width; ++x) {
            char c = '?';
            if (r.at(x, y) == kEmptyCell)
                c = '.';
            for (const auto& [letter, key] : letters()) {
                if (key == r.at(x, y))
                    c = letter;
            }
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(StitchCleanup, HandMadeRasters)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> before;
        int level;
        std::vector<std::string> after;
        int changed;
        // An empty area by default. The last case limits cleanup to columns 2 to 4, so the R at
        // column 1 is not touched.
        QRect area = {};
    };
    // Traces: in {"GGG", "GRG", "GSG"}, S is nearer to R than G is, so R becomes S. In the B/C tie
    // of row three, C holds 5 neighbours to B's 3. In the 3 x 5 row, A has 4 B and 4 C neighbours,
    // and the cell above it is C. A corner G with only R and empty neighbours turns R first, which
    // leaves the centre R no longer isolated.
    const Case cases[] = {
        {"a lone stitch takes its surroundings' colour", {"GGG", "GRG", "GGG"}, 1, {"GGG", "GGG", "GGG"}, 1},
        {"the neighbour colour nearest to its own", {"GGG", "GRG", "GSG"}, 1, {"GGG", "GSG", "GSG"}, 1},
        {"of equally near colours, the one more neighbours hold",
         {"BBB", "CAC", "CCC"},
         1,
         {"BBB", "CCC", "CCC"},
         1},
        {"of equally near colours held equally, the first clockwise from above",
         {"BBCCC", "BBACC", "BBBCC"},
         1,
         {"BBCCC", "BBCCC", "BBBCC"},
         1},
        {"a lone stitch among empty cells stays", {"...", ".R.", "..."}, 1, {"...", ".R.", "..."}, 0},
        // Both are isolated and cost the same: the first in row order changes.
        {"empty cells are never filled", {"..G", ".R.", "..."}, 1, {"..R", ".R.", "..."}, 1},
        {"a pair is not isolated at level 1", {"GGGG", "GRRG", "GGGG"}, 1, {"GGGG", "GRRG", "GGGG"}, 0},
        {"a pair is isolated at level 2", {"GGGG", "GRRG", "GGGG"}, 2, {"GGGG", "GGGG", "GGGG"}, 2},
        {"a line goes from its ends at level 2",
         {"GGGGG", "GRRRG", "GGGGG"},
         2,
         {"GGGGG", "GGGGG", "GGGGG"},
         3},
        {"a 2 x 2 block survives level 3",
         {"GGGG", "GRRG", "GRRG", "GGGG"},
         3,
         {"GGGG", "GRRG", "GRRG", "GGGG"},
         0},
        {"a corner cell needs a share of its three neighbours", {"RR", "RR"}, 4, {"RR", "RR"}, 0},
        {"corners need 2 of their 3 neighbours at level 3",
         {"RGR", "GGG", "GGG"},
         3,
         {"GGG", "GGG", "GGG"},
         2},
        {"a corner cell with none of them is isolated", {"RG", "GG"}, 1, {"GG", "GG"}, 1},
        {"level 0 does nothing", {"GGG", "GRG", "GGG"}, 0, {"GGG", "GRG", "GGG"}, 0},
        {"cells outside the area stay",
         {"GGGGG", "GRGRG", "GGGGG"},
         1,
         {"GGGGG", "GRGGG", "GGGGG"},
         1,
         QRect(2, 0, 3, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyRaster r = raster(c.before);
        CleanupOptions options;
        options.level = c.level;
        options.area = c.area;
        const CleanupResult result = cleanUpIsolatedCells(r, options);
        EXPECT_EQ(text(r), c.after);
        EXPECT_EQ(result.changed, c.changed);
        // Every hand-made case must settle.
        EXPECT_TRUE(result.stable);
    }
}

TEST(StitchCleanup, KeptCellsAndPictureTarget)
{
    // A kept cell stays even when isolated, and still counts as a neighbour.
    {
        KeyRaster r = raster({"GGG", "GRG", "GGG"});
        std::vector<unsigned char> keep(r.pixels.size(), 0);
        // Index 4 is y * 3 + x for the centre cell (1, 1).
        keep[4] = 1;
        CleanupOptions options;
        options.keep = &keep;
        EXPECT_EQ(cleanUpIsolatedCells(r, options).changed, 0);
        EXPECT_EQ(text(r), (std::vector<std::string>{"GGG", "GRG", "GGG"}));
    }
    // With the picture at hand the cell takes the neighbour colour nearest to what the picture
    // shows there, not the one nearest to its own thread.
    {
        // With no picture the R below the S row becomes S, which is nearest to R. The target is
        // (0, 190, 0) everywhere, so G is nearer to it and wins.
        const KeyRaster before = raster({"SSS", "GRG", "GGG"});
        for (ColorMetric m : {ColorMetric::Rgb, ColorMetric::OkLab, ColorMetric::Ciede2000}) {
            SCOPED_TRACE(int(m));
            KeyRaster plain = before;
            CleanupOptions options;
            options.metric = m;
            cleanUpIsolatedCells(plain, options);
            EXPECT_EQ(text(plain)[1], "GSG");

            KeyRaster target(3, 3, makeColorKey(0, 190, 0));
            KeyRaster guided = before;
            options.target = &target;
            cleanUpIsolatedCells(guided, options);
            EXPECT_EQ(text(guided)[1], "GGG");
        }
    }
}

TEST(StitchCleanup, IsolatedCount)
{
    struct Case
    {
        std::vector<std::string> cells;
        int level;
        int expected;
    };
    // In the diagonal row every R touches another R diagonally. In "R.R" each R has only empty
    // neighbours and still counts as isolated, although cleanup leaves such cells alone.
    const Case cases[] = {
        {{"GGG", "GRG", "GGG"}, 1, 1},       {{"GGG", "GRG", "GGG"}, 2, 1},
        {{"RGR", "GRG", "RGR"}, 1, 0}, // diagonal neighbours count
        {{"R.R", "...", "R.R"}, 1, 4},       {{"...", "...", "..."}, 1, 0},
        {{"GGGGG", "GRRRG", "GGGGG"}, 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isolatedCellCount(raster(c.cells), c.level), c.expected) << c.cells[1];
}

TEST(RareColorMerge, HandMadeRasters)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> before;
        int minStitches;
        std::vector<std::string> after;
        int merged;
    };
    // Trace "RRRRRH", "RRGGGS" with minimum 4: R has 7, G 3, H 1, S 1. H joins G, bringing it to
    // 4, and S joins R, so 2 colours are merged.
    const Case cases[] = {
        {"nothing under the minimum", {"RRG", "RGG"}, 3, {"RRG", "RGG"}, 0},
        {"off below 2", {"RRH", "RGG"}, 1, {"RRH", "RGG"}, 0},
        {"the rare colour joins its nearest", {"RRRH", "RRGG"}, 2, {"RRRG", "RRGG"}, 1},
        {"merging stops once every colour has enough", {"RRRRRH", "RGGGGG"}, 3, {"RRRRRG", "RGGGGG"}, 1},
        {"a merged colour can push another over the minimum",
         {"RRRRRH", "RRGGGS"},
         4,
         {"RRRRRG", "RRGGGR"},
         2},
        {"until one colour is left", {"RRS", "GHH"}, 100, {"HHH", "HHH"}, 3},
        {"empty cells stay empty", {"R.G", "RRG"}, 3, {"R.R", "RRR"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyRaster r = raster(c.before);
        // merged counts the colours that disappeared.
        const MergeResult result = mergeRareColors(r, c.minStitches, ColorMetric::Rgb);
        EXPECT_EQ(text(r), c.after);
        EXPECT_EQ(result.merged, c.merged);
    }
}

TEST(RareColorMerge, CellByCellWithPicture)
{
    // H disappears; with the picture each of its cells takes the remaining colour nearest to
    // what the picture shows there.
    KeyRaster r = raster({"RRRR", "HHGG", "GGRR"});
    // The target is green everywhere except (0, 1). H has 2 cells, below the minimum of 3, so its
    // cell at (0, 1) goes to R and the one at (1, 1) goes to G.
    KeyRaster target(4, 3, makeColorKey(0, 200, 0));
    target.at(0, 1) = makeColorKey(210, 0, 0);
    const MergeResult result = mergeRareColors(r, 3, ColorMetric::OkLab, &target);
    EXPECT_EQ(result.merged, 1);
    EXPECT_EQ(text(r)[1], "RGGG");
}

TEST(StitchCleanup, InvariantsOnRandomRasters)
{
    // A fixed seed, so a failing round repeats exactly.
    QRandomGenerator rng(2027);
    const std::vector<ColorKey> palette{makeColorKey(200, 0, 0),  makeColorKey(0, 200, 0),
                                        makeColorKey(0, 0, 200),  makeColorKey(200, 200, 0),
                                        makeColorKey(90, 90, 90), makeColorKey(250, 250, 250)};
    for (int round = 0; round < 40; ++round) {
        const int w = 1 + rng.bounded(30), h = 1 + rng.bounded(20);
        KeyRaster before(w, h), target(w, h);
        for (size_t i = 0; i < before.pixels.size(); ++i) {
            // v ranges over 0..palette.size(). The extra value, one chance in seven, gives an
            // empty cell.
            const int v = rng.bounded(int(palette.size()) + 1);
            before.pixels[i] = v == int(palette.size()) ? kEmptyCell : palette[size_t(v)];
            // Random 24-bit keys, not limited to the palette, so the target pulls cells towards
            // arbitrary colours.
            target.pixels[i] = ColorKey(rng.bounded(0x1000000u));
        }
        // Holds kEmptyCell as well whenever a cell is empty, and serves as the set of allowed
        // colours in the checks below.
        const QSet<ColorKey> colours(before.pixels.begin(), before.pixels.end());
        for (int level = 1; level <= 4; ++level) {
            for (bool withTarget : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "round " << round << " level " << level << " target " << withTarget);
                CleanupOptions options;
                options.level = level;
                options.metric = round % 2 ? ColorMetric::OkLab : ColorMetric::Rgb;
                options.target = withTarget ? &target : nullptr;
                // Two copies cleaned separately must end the same.
                KeyRaster once = before, again = before;
                const CleanupResult first = cleanUpIsolatedCells(once, options);
                cleanUpIsolatedCells(again, options);
                EXPECT_EQ(once, again) << "not deterministic";
                for (size_t i = 0; i < once.pixels.size(); ++i) {
                    ASSERT_TRUE(colours.contains(once.pixels[i])) << "a new colour";
                    ASSERT_EQ(once.pixels[i] == kEmptyCell, before.pixels[i] == kEmptyCell);
                }
                // Only level 1 must settle. At higher levels an unsettled result skips the
                // fixed-point checks.
                if (level == 1) {
                    EXPECT_TRUE(first.stable) << "level 1 always settles";
                }
                if (first.stable) {
                    KeyRaster settled = once;
                    // A settled result is a fixed point: cleaning it again changes nothing.
                    EXPECT_EQ(cleanUpIsolatedCells(settled, options).changed, 0);
                    EXPECT_EQ(settled, once);
                }
                // What stays isolated has no other colour around it.
                if (first.stable) {
                    for (int y = 0; y < h; ++y) {
                        // After settling, a cell still isolated has only empty cells or its own
                        // colour around it.
                        for (int x = 0; x < w; ++x) {
                            if (!isIsolatedCell(once, x, y, level))
                                continue;
                            for (int dy = -1; dy <= 1; ++dy) {
                                for (int dx = -1; dx <= 1; ++dx) {
                                    const int nx = x + dx, ny = y + dy;
                                    if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                                        continue;
                                    const ColorKey n = once.at(nx, ny);
                                    EXPECT_TRUE(n == kEmptyCell || n == once.at(x, y));
                                }
                            }
                        }
                    }
                }
            }
        }
        // Merging: no new colour, every colour left has enough cells (or one is left).
        for (int minimum : {2, 5, 40}) {
            KeyRaster merged = before, twice = before;
            mergeRareColors(merged, minimum, ColorMetric::Ciede2000, &target);
            mergeRareColors(twice, minimum, ColorMetric::Ciede2000, &target);
            EXPECT_EQ(merged, twice);
            QMap<ColorKey, int> counts;
            for (size_t i = 0; i < merged.pixels.size(); ++i) {
                ASSERT_TRUE(colours.contains(merged.pixels[i]));
                ASSERT_EQ(merged.pixels[i] == kEmptyCell, before.pixels[i] == kEmptyCell);
                if (merged.pixels[i] != kEmptyCell)
                    ++counts[merged.pixels[i]];
            }
            // With a single colour left the minimum need not hold, for example a minimum of 40 on
            // a raster of few cells.
            if (counts.size() > 1) {
                for (int n : counts)
                    EXPECT_GE(n, minimum);
            }
        }
    }
}
