// The colour work of a conversion: matching, limits, ranking with ties, the reduced mapping
// and the dithered runs.

#include "convert/ColorReduction.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSet>

namespace {

// Grays with equal channels keep distances one-dimensional: 140 is 50 from 90 and 60 from 200.
constexpr ColorKey gray(int v) { return makeColorKey(quint32(v), quint32(v), quint32(v)); }

// Entries go in in list order with default info. The tie-breaking and kept-key orders below depend
// on that order.
ColorTable tableOf(const QList<ColorKey>& keys)
{
    ColorTable t;
    for (ColorKey k : keys)
        t.insert(k, TColorInfo{});
    return t;
}

// The height is the pixel count divided by w, so the list is expected to hold whole rows.
KeyRaster rasterOf(int w, const QList<ColorKey>& pixels)
{
    KeyRaster r(w, int(pixels.size()) / w);
    std::copy(pixels.begin(), pixels.end(), r.pixels.begin());
    return r;
}

} // namespace

TEST(PictureColorMapper, ExactColoursRecordNoDistance)
{
    PictureColorMapper m;
    // A 3 x 2 picture: gray 0 appears three times, 90 twice and 200 once.
    const KeyRaster pic = rasterOf(3, {gray(0), gray(90), gray(0), gray(200), gray(0), gray(90)});
    m.loadUsedColors(pic);
    EXPECT_EQ(m.PictureColors.keys(), (QList<ColorKey>{gray(0), gray(90), gray(200)}));
    EXPECT_EQ(m.PictureColors.value(gray(0)).colorCount, 3);
    m.loadPaletteColors(tableOf({gray(200), gray(90), gray(0), gray(30)}));
    // deltas starts non-empty to show its contents are replaced. Every picture colour is in the
    // palette, so no distance is left.
    QList<double> deltas{1.0, 2.0};
    m.matchUsedColors(deltas);
    EXPECT_TRUE(deltas.isEmpty());
    EXPECT_EQ(m.MaxLevelDithering, 0.0);
    EXPECT_EQ(m.DrawImageWithPalette(pic), pic);
    // Usage moves onto the palette entries: 90 takes its two pixels, and the unused 30 takes none.
    EXPECT_EQ(m.PaletteColors.value(gray(90)).colorCount, 2);
    EXPECT_EQ(m.PaletteColors.value(gray(30)).colorCount, 0);
    // Three palette colours are in use, so a limit of 100 gives 3.
    EXPECT_EQ(m.computeMaxAvailableColors(100), 3);
}

TEST(PictureColorMapper, DistancesAndLevel)
{
    PictureColorMapper m;
    // The position is set before matching. The level afterwards is (100 - 25)% of the largest
    // distance, and position 100 gives 0.
    m.setLevelPosition(25);
    m.loadUsedColors(rasterOf(3, {gray(10), gray(100), gray(0)}));
    m.loadPaletteColors(tableOf({gray(0), gray(255)}));
    QList<double> deltas;
    // Gray 0 matches exactly, so only 10 and 100 add a distance; both are nearest to palette 0.
    m.matchUsedColors(deltas);
    ASSERT_EQ(deltas.size(), 2);
    EXPECT_LT(deltas[0], deltas[1]); // sorted ascending
    EXPECT_DOUBLE_EQ(m.MaxLevelDithering, matchingDistance(gray(100), gray(0)));
    EXPECT_DOUBLE_EQ(m.FLevelDithering, 75 * m.MaxLevelDithering / 100);
    m.setLevelPosition(100);
    EXPECT_EQ(m.FLevelDithering, 0.0);
}

TEST(PictureColorMapper, Limits)
{
    // 40 palette colours in use, 30 symbols: at most 30 colours.
    PictureColorMapper m;
    QList<ColorKey> keys;
    for (int i = 0; i < 40; ++i)
        keys.append(gray(i * 6));
    m.loadPaletteColors(tableOf(keys + QList<ColorKey>{makeColorKey(255, 0, 0)}));
    m.loadUsedColors(rasterOf(40, keys));
    QList<double> deltas;
    m.matchUsedColors(deltas);
    EXPECT_EQ(m.computeMaxAvailableColors(30), 30);
    EXPECT_EQ(m.computeMaxAvailableColors(300), 40);
    // This call leaves the maximum at 30 again (the 300 call raised it to 40), so the cases below
    // are checked against 30.
    m.computeMaxAvailableColors(30);
    struct Case
    {
        int requested, maxColors, expected;
    };
    // The request is capped by maxColors and by the 30 available. maxColors 0 sets no cap (500, 0
    // gives 30), and a request of 0 is raised to 1.
    for (const Case& c :
         {Case{500, 100, 30}, Case{20, 100, 20}, Case{500, 12, 12}, Case{500, 0, 30}, Case{0, 100, 1}}) {
        EXPECT_EQ(m.computeColorsCount(c.requested, c.maxColors), c.expected)
            << c.requested << " " << c.maxColors;
        EXPECT_EQ(m.ColorsCount, c.expected);
    }
}

TEST(PictureColorMapper, MostUsedColoursWithTies)
{
    PictureColorMapper m;
    m.loadPaletteColors(tableOf({gray(0), gray(50), gray(100), gray(150), gray(200)}));
    // Counts are set by position: grays 0, 50, 100, 150 and 200 get 2, 3, 0, 3 and 1.
    const int counts[] = {2, 3, 0, 3, 1};
    for (int i = 0; i < 5; ++i)
        m.PaletteColors.at(i).second.colorCount = counts[i];
    struct Case
    {
        int n;
        QList<ColorKey> kept;
    };
    // Colours rank by count, most first, and ties keep palette order. Gray 100 has count 0, so
    // asking for 9 keeps only four.
    const Case cases[] = {
        {1, {gray(50)}}, // 50 and 150 tie: the earlier stays
        {2, {gray(50), gray(150)}},
        {3, {gray(50), gray(150), gray(0)}},
        {9, {gray(50), gray(150), gray(0), gray(200)}}, // unused colours are never kept
    };
    for (const Case& c : cases) {
        m.selectMostUsedColors(c.n);
        EXPECT_EQ(m.ReducedColors.keys(), c.kept) << c.n;
    }
}

TEST(PictureColorMapper, DroppedColourTakesTheKeptColourNearestToIt)
{
    // Pixel 140 matches palette 90 (50 away, 200 is 60 away). 90 is dropped; the kept colour
    // nearest to 90 is 0, although 200 is nearer to the pixel itself.
    PictureColorMapper m;
    const KeyRaster pic = rasterOf(6, {gray(0), gray(0), gray(0), gray(200), gray(200), gray(140)});
    m.loadPaletteColors(tableOf({gray(0), gray(90), gray(200)}));
    m.loadUsedColors(pic);
    QList<double> deltas;
    // 140 maps to palette 90. Usage is then 0 with three, 200 with two and 90 with one, so keeping
    // two drops 90.
    m.matchUsedColors(deltas);
    KeyRaster final;
    ASSERT_TRUE(m.Dithering(2, DitherMethod::None, pic, final));
    EXPECT_EQ(final, rasterOf(6, {gray(0), gray(0), gray(0), gray(200), gray(200), gray(0)}));
    EXPECT_EQ(m.ReducedColors.keys(), (QList<ColorKey>{gray(0), gray(200)}));

    // Keeping as many colours as are used gives the full-palette picture.
    ASSERT_TRUE(m.Dithering(3, DitherMethod::None, pic, final));
    EXPECT_EQ(final, m.DrawImageWithPalette(pic));
}

class DitheredRuns : public testing::Test
{
protected:
    void SetUp() override
    {
        // The fixed seed gives the same 24 distinct palette keys on every run, taken from 216
        // possible six-level colours.
        QRandomGenerator rng(99);
        QList<ColorKey> keys;
        while (keys.size() < 24) {
            const ColorKey k = makeColorKey(rng.bounded(6) * 51, rng.bounded(6) * 51, rng.bounded(6) * 51);
            if (!keys.contains(k))
                keys.append(k);
        }
        palette = tableOf(keys);
        picture = KeyRaster(30, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                picture.at(x, y) = makeColorKey(x * 8, y * 12, (x * y) % 256);
        mapper.loadPaletteColors(palette);
        mapper.loadUsedColors(picture);
        mapper.matchUsedColors(deltas);
        // A limit of 1000 caps nothing, so MaxAvailableColors is the number of palette colours the
        // picture uses.
        mapper.computeMaxAvailableColors(1000);
    }
    ColorTable palette;
    KeyRaster picture;
    PictureColorMapper mapper;
    QList<double> deltas;
};

TEST_F(DitheredRuns, ReductionKeepsAtMostNColours)
{
    // Five fewer than available forces a reduction. The ASSERT guards against a palette too small
    // to reduce.
    const int n = mapper.MaxAvailableColors - 5;
    ASSERT_GT(n, 1);
    mapper.setLevelPosition(100);
    KeyRaster final;
    ASSERT_TRUE(mapper.Dithering(n, DitherMethod::Stucki, picture, final));
    EXPECT_EQ(mapper.ReducedColors.size(), n);
    QSet<ColorKey> used(final.pixels.begin(), final.pixels.end());
    for (ColorKey k : used)
        EXPECT_TRUE(mapper.ReducedColors.contains(k));
    // The second run dithers the undithered picture against the kept colours only.
    KeyRaster again = picture;
    // Position 100 left the level at 0, so dithering with 0.0 against the kept colours alone
    // should give the same picture.
    ASSERT_TRUE(DitherBitmap(again, mapper.ReducedColors, DitherMethod::Stucki, 0.0));
    EXPECT_EQ(final, again);
}

TEST_F(DitheredRuns, LevelZeroPositionSpreadsNothingWithoutReduction)
{
    mapper.setLevelPosition(0);
    KeyRaster final;
    ASSERT_TRUE(mapper.Dithering(mapper.MaxAvailableColors, DitherMethod::FloydSteinberg, picture, final));
    // With every available colour kept, the result equals the picture drawn with the full palette.
    EXPECT_EQ(final, mapper.DrawImageWithPalette(picture));
    // The kept colours are the ones the picture uses, not those of an earlier run.
    QSet<ColorKey> used(final.pixels.begin(), final.pixels.end());
    EXPECT_EQ(mapper.ReducedColors.size(), used.size());
}

TEST_F(DitheredRuns, CancelKeepsThePreviousResult)
{
    KeyRaster final;
    // The first run keeps four colours undithered; its picture and kept keys are the reference.
    ASSERT_TRUE(mapper.Dithering(4, DitherMethod::None, picture, final));
    const KeyRaster before = final;
    const QList<ColorKey> kept = mapper.ReducedColors.keys();
    mapper.setLevelPosition(100);
    EXPECT_FALSE(
        mapper.Dithering(3, DitherMethod::SierraLite, picture, final, [](int p, int) { return p < 1; }));
    EXPECT_EQ(final, before);
    EXPECT_EQ(mapper.ReducedColors.keys(), kept);
}
