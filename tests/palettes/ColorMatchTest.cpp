// The colour distance, the plain nearest-colour scan and the fast search that must give
// exactly its answers.

#include "palettes/ColorMatch.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <cmath>

namespace {

// Builds a table whose entries follow the argument order, each with an empty TColorInfo; the tie
// cases below depend on that order.
ColorTable tableOf(std::initializer_list<ColorKey> keys)
{
    ColorTable t;
    for (ColorKey k : keys)
        t.insert(k, TColorInfo{});
    return t;
}

// Takes red, green and blue in that order; the editor tests show red kept in the key's lowest
// byte, so rgb(255, 0, 0) is 0x0000FF.
constexpr ColorKey rgb(int r, int g, int b) { return makeColorKey(quint32(r), quint32(g), quint32(b)); }

} // namespace

// The cases fix the weights colorDistance puts on the squared differences: 4 on the middle pair, 2
// + m/256 on the first and 2 + (255 - m)/256 on the third, where m is the mean of the first pair.
// For example, a middle difference of 10 gives 4 x 100 = 400, whose root is 20.
TEST(ColorDistance, Values)
{
    struct Case
    {
        int a1, a2, a3, b1, b2, b3;
        double expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0.0},
        {255, 255, 255, 255, 255, 255, 0.0},
        // Only the middle pair differs: weight 4 whatever the other bytes are.
        {0, 0, 0, 0, 10, 0, 20.0},
        {200, 0, 13, 200, 10, 13, 20.0},
        // First pair, mean 250: (2 + 250/256) x 100.
        {255, 255, 255, 245, 255, 255, std::sqrt((2 + 250.0 / 256) * 100)},
        // Third pair, mean of the first pair 255: (2 + 0/256) x 100.
        {255, 255, 255, 255, 255, 245, std::sqrt(200.0)},
        // The mean is not rounded: (1 + 2) / 2 = 1.5.
        {1, 0, 0, 2, 0, 0, std::sqrt(2 + 1.5 / 256)},
        // Black to white, the largest value (below 766).
        {0, 0, 0, 255, 255, 255,
         std::sqrt((2 + 127.5 / 256) * 65025 + 4 * 65025 + (2 + 127.5 / 256) * 65025)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.a1 << "," << c.a2 << "," << c.a3 << " / " << c.b1 << "," << c.b2 << "," << c.b3);
        // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the result must match the
        // written formula and not an approximation of it.
        EXPECT_DOUBLE_EQ(colorDistance(c.a1, c.a2, c.a3, c.b1, c.b2, c.b3), c.expected);
    }
    // Black to white comes to about 764.8 (255 x sqrt(8.996)), checked here against 766 directly.
    EXPECT_LT(colorDistance(0, 0, 0, 255, 255, 255), 766.0);
}

// matchingDistance and ditheringDistance read the key's bytes in opposite orders. For matching,
// red lower by 10 counts as colorDistance's third pair (sqrt 200 = 14.14) and blue as its first
// (sqrt 297.66 = 17.25). Dithering swaps the two.
TEST(ColorDistance, ByteOrders)
{
    const ColorKey white = rgb(255, 255, 255);
    const ColorKey a = rgb(245, 255, 255); // red lower
    const ColorKey b = rgb(255, 255, 245); // blue lower
    EXPECT_NEAR(matchingDistance(white, a), 14.14, 0.005);
    EXPECT_NEAR(matchingDistance(white, b), 17.25, 0.005);
    EXPECT_NEAR(ditheringDistance(white, a), 17.25, 0.005);
    EXPECT_NEAR(ditheringDistance(white, b), 14.14, 0.005);
    // nearestColor ranks by matchingDistance, so a at 14.14 beats b at 17.25 although b comes
    // first in the table.
    EXPECT_EQ(nearestColor(white, tableOf({b, a})), a);
}

// Given a record list, nearestColor appends one value, the matching distance to the winner, except
// on an exact match or an empty table. The list starts with 7.0 so the test can see that entries
// are appended and earlier ones kept.
TEST(NearestColor, ExactTiesEmptyAndRecording)
{
    const ColorKey c = rgb(100, 100, 100);
    struct Case
    {
        const char* what;
        ColorTable table;
        ColorKey expected;
        bool recorded;
    };
    // In case 1, rgb(100, 101, 100) is only 2 away, yet the exact entry after it wins and nothing
    // is recorded. Cases 2 and 3 put two entries at 20 (green 10 off, weight 4), so only table
    // order decides. In case 4 the distances are 40 and then 10, so the later entry wins.
    const Case cases[] = {
        {"exact match wins although a closer-looking entry comes first",
         tableOf({rgb(100, 101, 100), c, rgb(0, 0, 0)}), c, false},
        {"two entries at the same distance: the first in table order",
         tableOf({rgb(100, 110, 100), rgb(100, 90, 100)}), rgb(100, 110, 100), true},
        {"the same pair the other way round", tableOf({rgb(100, 90, 100), rgb(100, 110, 100)}),
         rgb(100, 90, 100), true},
        {"strictly smaller distance later in the table", tableOf({rgb(100, 120, 100), rgb(100, 95, 100)}),
         rgb(100, 95, 100), true},
        {"empty table", ColorTable(), kNoColor, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QList<double> deltas{7.0};
        EXPECT_EQ(nearestColor(c, k.table, &deltas), k.expected);
        EXPECT_EQ(deltas.size(), k.recorded ? 2 : 1);
        if (k.recorded) {
            EXPECT_DOUBLE_EQ(deltas.last(), matchingDistance(c, k.expected));
        }
        // Without a list the same key comes back, so recording never changes the choice.
        EXPECT_EQ(nearestColor(c, k.table), k.expected);

        // The fast search is built once from the table and must agree with the plain scan on the
        // key and on the appended values, value for value.
        NearestColorSearch fast(k.table);
        QList<double> fastDeltas{7.0};
        EXPECT_EQ(fast.find(c, &fastDeltas), k.expected);
        EXPECT_EQ(fastDeltas, deltas);
        EXPECT_EQ(fast.find(c), k.expected);
    }
}

// The fast search against the plain scan: random palettes, some drawn from a coarse grid so
// that many candidates lie at exactly the same distance, with and without the asked colour.
TEST(NearestColor, FastSearchEqualsPlainScan)
{
    // The fixed seed repeats every failing palette and query on the next run.
    QRandomGenerator rng(20240611);
    auto channel = [&](bool coarse) {
        // A coarse channel is one of 10, 70, 130, 190 or 250, so a coarse palette holds at most
        // 5^3 = 125 distinct keys. The break below keeps the fill loop from running forever when
        // the drawn size is larger.
        return coarse ? int(rng.bounded(5)) * 60 + 10 : int(rng.bounded(256));
    };
    for (int round = 0; round < 60; ++round) {
        const bool coarse = round % 2 == 0;
        // The first ten rounds draw 1 to 4 entries, the later ones 1 to 300.
        const int size = 1 + int(rng.bounded(round < 10 ? 4 : 300));
        ColorTable palette;
        while (palette.size() < size) {
            palette.insert(rgb(channel(coarse), channel(coarse), channel(coarse)), TColorInfo{});
            if (coarse && palette.size() >= 125)
                break;
        }
        NearestColorSearch fast(palette);
        for (int q = 0; q < 400; ++q) {
            ColorKey c;
            switch (q % 4) {
            case 0:
                c = rgb(channel(false), channel(false), channel(false));
                break;
            case 1:
                // In coarse rounds, adding 30 puts each channel halfway between two grid values
                // (70 + 30 = 100, between 70 and 130), so several entries lie at the same distance
                // and the tie rule decides.
                c = rgb(channel(coarse) + 30, channel(coarse) + 30, channel(coarse) + 30);
                break; // mid-points
            case 2:
                // A key taken from the palette itself, which follows the exact-match path.
                c = palette.at(int(rng.bounded(palette.size()))).first;
                break;
            default:
                // Grid values for red and blue with a free green mix ties on two channels with
                // spread on the weighted middle one.
                c = rgb(channel(coarse), channel(false), channel(coarse));
                break;
            }
            QList<double> plainDeltas, fastDeltas;
            const ColorKey expected = nearestColor(c, palette, &plainDeltas);
            ASSERT_EQ(fast.find(c), expected) << std::hex << c;
            // Asking for the same colour again must give the same key, whatever the search keeps
            // between calls.
            ASSERT_EQ(fast.find(c), expected) << "cached answer " << std::hex << c;
            ASSERT_EQ(fast.find(c, &fastDeltas), expected);
            // The appended distances must be equal exactly, not just close.
            ASSERT_EQ(fastDeltas, plainDeltas);
        }
    }
}

// Ties that only the square root makes: squared distances that differ in their last bits must
// still be measured exactly (the fast search may not decide on squared values alone).
TEST(NearestColor, FastSearchTiesOnGreenOnlyDifferences)
{
    // Every entry differs from c only in green, the pair weighted by 4. The +3 and -3 entries sit
    // at one distance, so the one earlier in the table must win in both searches. At g = 0 and g =
    // 255 the clamp folds an offset onto c's own green, which makes an exact match.
    for (int g = 0; g < 256; g += 5) {
        const ColorKey c = rgb(37, g, 201);
        ColorTable palette;
        for (int d : {17, -17, 3, -3, 40})
            palette.insert(rgb(37, std::clamp(g + d, 0, 255), 201), TColorInfo{});
        NearestColorSearch fast(palette);
        EXPECT_EQ(fast.find(c), nearestColor(c, palette)) << g;
    }
}

// ---------------------------------------------------------------------------------------------
// Perceptual metrics

// The 34 pairs of Sharma, Wu and Dalal (2005), "The CIEDE2000 color-difference formula:
// implementation notes, supplementary test data and mathematical observations".
TEST(Ciede2000, PublishedPairs)
{
    struct Pair
    {
        double L1, a1, b1, L2, a2, b2, expected;
    };
    const Pair pairs[] = {
        {50.0000, 2.6772, -79.7751, 50.0000, 0.0000, -82.7485, 2.0425},
        {50.0000, 3.1571, -77.2803, 50.0000, 0.0000, -82.7485, 2.8615},
        {50.0000, 2.8361, -74.0200, 50.0000, 0.0000, -82.7485, 3.4412},
        {50.0000, -1.3802, -84.2814, 50.0000, 0.0000, -82.7485, 1.0000},
        {50.0000, -1.1848, -84.8006, 50.0000, 0.0000, -82.7485, 1.0000},
        {50.0000, -0.9009, -85.5211, 50.0000, 0.0000, -82.7485, 1.0000},
        {50.0000, 0.0000, 0.0000, 50.0000, -1.0000, 2.0000, 2.3669},
        {50.0000, -1.0000, 2.0000, 50.0000, 0.0000, 0.0000, 2.3669},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0009, 7.1792},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0010, 7.1792},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0011, 7.2195},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0012, 7.2195},
        {50.0000, -0.0010, 2.4900, 50.0000, 0.0009, -2.4900, 4.8045},
        {50.0000, -0.0010, 2.4900, 50.0000, 0.0010, -2.4900, 4.8045},
        {50.0000, -0.0010, 2.4900, 50.0000, 0.0011, -2.4900, 4.7461},
        {50.0000, 2.5000, 0.0000, 50.0000, 0.0000, -2.5000, 4.3065},
        {50.0000, 2.5000, 0.0000, 73.0000, 25.0000, -18.0000, 27.1492},
        {50.0000, 2.5000, 0.0000, 61.0000, -5.0000, 29.0000, 22.8977},
        {50.0000, 2.5000, 0.0000, 56.0000, -27.0000, -3.0000, 31.9030},
        {50.0000, 2.5000, 0.0000, 58.0000, 24.0000, 15.0000, 19.4535},
        {50.0000, 2.5000, 0.0000, 50.0000, 3.1736, 0.5854, 1.0000},
        {50.0000, 2.5000, 0.0000, 50.0000, 3.2972, 0.0000, 1.0000},
        {50.0000, 2.5000, 0.0000, 50.0000, 1.8634, 0.5757, 1.0000},
        {50.0000, 2.5000, 0.0000, 50.0000, 3.2592, 0.3350, 1.0000},
        {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644},
        {63.0109, -31.0961, -5.8663, 62.8187, -29.7946, -4.0864, 1.2630},
        {61.2901, 3.7196, -5.3901, 61.4292, 2.2480, -4.9620, 1.8731},
        {35.0831, -44.1164, 3.7933, 35.0232, -40.0716, 1.5901, 1.8645},
        {22.7233, 20.0904, -46.6940, 23.0331, 14.9730, -42.5619, 2.0373},
        {36.4612, 47.8580, 18.3852, 36.2715, 50.5065, 21.2231, 1.4146},
        {90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441},
        {90.9257, -0.5406, -0.9208, 88.6381, -0.8985, -0.7239, 1.5381},
        {6.7747, -0.2908, -2.4247, 5.8714, -0.0985, -2.2286, 0.6377},
        {2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082},
    };
    int row = 0;
    for (const Pair& p : pairs) {
        SCOPED_TRACE(testing::Message() << "pair " << ++row);
        const ColorPoint a{p.L1, p.a1, p.b1}, b{p.L2, p.a2, p.b2};
        // The published values have four decimals.
        EXPECT_NEAR(ciede2000(a, b), p.expected, 0.5e-4);
        // Swapping the arguments must give the same value, since each published pair appears only
        // once.
        EXPECT_NEAR(ciede2000(b, a), p.expected, 0.5e-4);
    }
    // Identical points must give exactly zero, not merely a small number.
    EXPECT_EQ(ciede2000({50, 10, -10}, {50, 10, -10}), 0.0);
}

// Björn Ottosson's definition of OKLab (2020): the XYZ examples he publishes, and sRGB white
// at L = 1 with no chroma.
TEST(OkLab, PublishedValues)
{
    struct Case
    {
        const char* what;
        ColorPoint got;
        double L, a, b, tolerance;
    };
    // The XYZ examples carry three decimals, hence the 0.0015 tolerance. The sRGB rows are held to
    // 1e-4, and black to 1e-12, so black must map to zero.
    const Case cases[] = {
        {"XYZ white", okLabFromXyz(0.950, 1.000, 1.089), 1.000, 0.000, 0.000, 0.0015},
        {"XYZ X", okLabFromXyz(1.000, 0.000, 0.000), 0.450, 1.236, -0.019, 0.0015},
        {"XYZ Y", okLabFromXyz(0.000, 1.000, 0.000), 0.922, -0.671, 0.263, 0.0015},
        {"XYZ Z", okLabFromXyz(0.000, 0.000, 1.000), 0.153, -1.415, -0.449, 0.0015},
        {"sRGB white", okLabOf(makeColorKey(255, 255, 255)), 1.0, 0.0, 0.0, 1e-4},
        {"sRGB black", okLabOf(makeColorKey(0, 0, 0)), 0.0, 0.0, 0.0, 1e-12},
        {"sRGB red", okLabOf(makeColorKey(255, 0, 0)), 0.62796, 0.22486, 0.12585, 1e-4},
        {"sRGB green", okLabOf(makeColorKey(0, 255, 0)), 0.86644, -0.23389, 0.17950, 1e-4},
        {"sRGB blue", okLabOf(makeColorKey(0, 0, 255)), 0.45201, -0.03246, -0.31153, 1e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.got.L, c.L, c.tolerance);
        EXPECT_NEAR(c.got.a, c.a, c.tolerance);
        EXPECT_NEAR(c.got.b, c.b, c.tolerance);
    }
    // Greys have no chroma whatever their lightness.
    for (int v : {1, 50, 128, 200, 254}) {
        const ColorPoint g = okLabOf(makeColorKey(quint32(v), quint32(v), quint32(v)));
        EXPECT_NEAR(g.a, 0.0, 1e-4) << v;
        EXPECT_NEAR(g.b, 0.0, 1e-4) << v;
    }
}

TEST(CieLab, SrgbValues)
{
    // The usual D65 values of the sRGB primaries and white.
    struct Case
    {
        ColorKey key;
        double L, a, b;
    };
    // Each coordinate is held to within 0.01 of the listed value.
    const Case cases[] = {
        {makeColorKey(255, 255, 255), 100.0, 0.0, 0.0},
        {makeColorKey(255, 0, 0), 53.2408, 80.0925, 67.2032},
        {makeColorKey(0, 255, 0), 87.7347, -86.1827, 83.1793},
        {makeColorKey(0, 0, 255), 32.2970, 79.1875, -107.8602},
        {makeColorKey(0, 0, 0), 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const ColorPoint p = cieLabOf(c.key);
        SCOPED_TRACE(testing::Message() << std::hex << c.key);
        EXPECT_NEAR(p.L, c.L, 0.01);
        EXPECT_NEAR(p.a, c.a, 0.01);
        EXPECT_NEAR(p.b, c.b, 0.01);
    }
}

TEST(ColorMetric, Names)
{
    // Each metric must survive being turned into its name and parsed back.
    for (ColorMetric m : {ColorMetric::Rgb, ColorMetric::OkLab, ColorMetric::Ciede2000})
        EXPECT_EQ(colorMetricFromName(colorMetricName(m)), m);
    // Parsing ignores letter case, and a name not in the list gives an empty optional.
    EXPECT_EQ(colorMetricFromName(QStringLiteral("OKLab")), ColorMetric::OkLab);
    EXPECT_FALSE(colorMetricFromName(QStringLiteral("lab")).has_value());
    EXPECT_EQ(colorMetricNames(), (QStringList{"rgb", "oklab", "ciede2000"}));
}

// The perceptual searches pick the colour a person would, through the search and the scan.
TEST(ColorMetric, SearchChoosesPerceptuallyNearest)
{
    // Five well-separated colours; each query below lies close to one of them in every metric
    // tried.
    const ColorTable table = tableOf(
        {rgb(0, 0, 0), rgb(255, 255, 255), rgb(255, 0, 0), rgb(0, 128, 0), rgb(0, 0, 200)});
    struct Case
    {
        ColorKey c;
        ColorMetric metric;
        ColorKey expected;
    };
    const Case cases[] = {
        {rgb(255, 255, 255), ColorMetric::OkLab, rgb(255, 255, 255)},
        {rgb(250, 10, 10), ColorMetric::OkLab, rgb(255, 0, 0)},
        {rgb(250, 10, 10), ColorMetric::Ciede2000, rgb(255, 0, 0)},
        {rgb(10, 10, 180), ColorMetric::OkLab, rgb(0, 0, 200)},
        {rgb(10, 10, 180), ColorMetric::Ciede2000, rgb(0, 0, 200)},
        {rgb(30, 30, 30), ColorMetric::OkLab, rgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.c << " " << int(c.metric));
        // The scan takes a null record and the metric, while the search takes the metric when it
        // is built; both must choose the same key.
        EXPECT_EQ(nearestColor(c.c, table, nullptr, c.metric), c.expected);
        EXPECT_EQ(NearestColorSearch(table, c.metric).find(c.c), c.expected);
    }
    // An exact match is returned at once and recorded nowhere, in every metric.
    QList<double> record;
    EXPECT_EQ(nearestColor(rgb(0, 128, 0), table, &record, ColorMetric::Ciede2000), rgb(0, 128, 0));
    EXPECT_TRUE(record.isEmpty());
}

TEST(ColorMetric, FastSearchEqualsPlainScan)
{
    // Sixty keys drawn from the whole 24-bit range under a fixed seed.
    QRandomGenerator rng(27);
    ColorTable table;
    while (table.size() < 60)
        table.insert(ColorKey(rng.bounded(0x1000000u)), TColorInfo{});
    for (ColorMetric m : {ColorMetric::Rgb, ColorMetric::OkLab, ColorMetric::Ciede2000}) {
        const NearestColorSearch fast(table, m);
        for (int i = 0; i < 3000; ++i) {
            // Every fiftieth query is a table key, which takes the exact-match path; the rest are
            // random.
            const ColorKey c = i % 50 == 0 ? table.at(i % table.size()).first
                                           : ColorKey(rng.bounded(0x1000000u));
            QList<double> plainRecord, fastRecord;
            ASSERT_EQ(fast.find(c, &fastRecord), nearestColor(c, table, &plainRecord, m))
                << std::hex << c << " metric " << int(m);
            ASSERT_EQ(fastRecord, plainRecord);
        }
        // Any point of the space (as dithering there asks): the first key at the smallest
        // distance.
        for (int i = 0; i < 500 && m != ColorMetric::Rgb; ++i) {
            // For the perceptual metrics, q is a metric point moved off every key: L is scaled by
            // 1.01, and a and b are shifted by up to 0.006 and 0.004. This tests findPoint on
            // points no key produces.
            const ColorPoint p = metricPoint(ColorKey(rng.bounded(0x1000000u)), m);
            const ColorPoint q{p.L * 1.01, p.a - 0.001 * (i % 7), p.b + 0.001 * (i % 5)};
            int best = 0;
            // The reference is a linear scan with a strict less-than, so the lowest index wins a
            // tie. It relies on pointAt(k) being the point of table entry k.
            for (int k = 1; k < table.size(); ++k) {
                if (pointDistance(q, fast.pointAt(k), m) < pointDistance(q, fast.pointAt(best), m))
                    best = k;
            }
            double d = 0;
            // findPoint returns the key and writes its distance into d, which must equal the
            // reference distance exactly.
            ASSERT_EQ(fast.findPoint(q, d), table.at(best).first);
            ASSERT_EQ(d, pointDistance(q, fast.pointAt(best), m));
        }
    }
}
