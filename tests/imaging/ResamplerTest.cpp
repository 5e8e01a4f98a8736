// The picture resampler: its kernel, the rounded taps, tiny pictures worked out by hand, and
// source rectangles inside a larger picture.

#include "imaging/Resampler.h"

#include <gtest/gtest.h>

#include <QTransform>

namespace {

QImage grayRow(const QList<int>& values)
{
    QImage img(int(values.size()), 1, QImage::Format_ARGB32);
    for (int x = 0; x < values.size(); ++x)
        img.setPixel(x, 0, qRgba(values[x], values[x], values[x], 255));
    return img;
}

QList<int> redRow(const QImage& img, int y = 0)
{
    QList<int> out;
    for (int x = 0; x < img.width(); ++x)
        out.append(qRed(img.pixel(x, y)));
    return out;
}

} // namespace

TEST(Resampler, KernelValues)
{
    EXPECT_DOUBLE_EQ(hammingSincKernel(0), 1.0);
    EXPECT_NEAR(hammingSincKernel(0.5), 0.597386, 1e-6);
    EXPECT_NEAR(hammingSincKernel(-1.5), -0.114592, 1e-6);
    EXPECT_NEAR(hammingSincKernel(1), 0.0, 1e-12);
    EXPECT_EQ(hammingSincKernel(3), 0.0);
    EXPECT_EQ(hammingSincKernel(-4.2), 0.0);
}

TEST(Resampler, TapsAreRoundedAndSumToOne)
{
    // Enlarging 2 -> 4: output 0 is centred on -0.25.
    const auto up = resampleTaps(0, 2, 4);
    ASSERT_EQ(up.size(), 4u);
    EXPECT_EQ(up[0].first, -3);
    EXPECT_EQ(up[0].weights, (std::vector<int>{2, -14, 66, 227, -30, 5}));
    EXPECT_EQ(up[1].weights, (std::vector<int>{5, -30, 227, 66, -14, 2}));
    // Reducing 4 -> 2 stretches the kernel to 6 source pixels on each side, values halved.
    const auto down = resampleTaps(0, 4, 2);
    EXPECT_EQ(down[0].first, -5);
    EXPECT_EQ(down[0].weights, (std::vector<int>{1, 3, -7, -15, 33, 113, 113, 33, -15, -7, 3, 1}));
    for (const auto& taps : {up, down, resampleTaps(3, 7, 3), resampleTaps(0, 1000, 37)}) {
        for (const ResampleTaps& t : taps) {
            int sum = 0;
            for (int w : t.weights)
                sum += w;
            EXPECT_EQ(sum, 256);
        }
    }
}

TEST(Resampler, TinyPictures)
{
    struct Case
    {
        QList<int> source;
        int width;
        QList<int> expected;
    };
    // Edge pixels repeat beyond the picture; every channel is rounded and clamped to 0..255.
    const Case cases[] = {
        {{0, 255}, 4, {0, 54, 201, 255}},
        {{0, 100, 200, 255}, 2, {52, 229}},
        {{10, 200, 30}, 5, {0, 96, 200, 110, 12}},
        {{77}, 3, {77, 77, 77}},
        {{5, 6, 7}, 3, {5, 6, 7}}, // same size: a copy
    };
    for (const Case& c : cases) {
        const QImage out = resampled(grayRow(c.source), QSize(c.width, 1));
        EXPECT_EQ(redRow(out), c.expected);
        EXPECT_EQ(qAlpha(out.pixel(0, 0)), 255);
    }
    // Columns like rows: a 1 x 2 column enlarged to 1 x 4.
    const QImage column = grayRow({0, 255}).transformed(QTransform(0, 1, 1, 0, 0, 0));
    const QImage tall = resampled(column, QSize(1, 4));
    QList<int> values;
    for (int y = 0; y < 4; ++y)
        values.append(qRed(tall.pixel(0, y)));
    EXPECT_EQ(values, (QList<int>{0, 54, 201, 255}));
}

TEST(Resampler, SourceRectangleReadsNeighboursInsideThePicture)
{
    // Drawing pixels 1..2 of (0, 90, 90, 255) into 4 pixels: the taps beyond the rectangle read
    // the picture's own pixels 0 and 3, not copies of the rectangle's edge.
    QImage dst(4, 1, QImage::Format_ARGB32);
    ResampleDraw(grayRow({0, 90, 90, 255}), dst, QRect(1, 0, 2, 1), dst.rect());
    QImage plain(4, 1, QImage::Format_ARGB32);
    ResampleDraw(grayRow({90, 90}), plain, QRect(0, 0, 2, 1), plain.rect());
    EXPECT_EQ(redRow(plain), (QList<int>{90, 90, 90, 90}));
    EXPECT_NE(redRow(dst), redRow(plain));
}
