// The resampler's fast passes (folded taps, SIMD, rows split over threads) against the plain
// one-tap-at-a-time reference on random pictures, rectangles and sizes.

#include "imaging/Resampler.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <atomic>

namespace {

// smooth gives an opaque gradient with a little random blue. Otherwise every channel is random,
// alpha included.
QImage randomPicture(QRandomGenerator& rng, int w, int h, bool smooth)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        quint32* row = reinterpret_cast<quint32*>(img.scanLine(y));
        // std::max(w - 1, 1) keeps a one-pixel-wide picture from dividing by zero: with w = 1
        // every x gives 0.
        for (int x = 0; x < w; ++x)
            row[x] = smooth ? qRgba((x * 255) / std::max(w - 1, 1), (y * 255) / std::max(h - 1, 1),
                                    int(rng.bounded(8)) + 120, 255)
                            : rng.generate(); // every byte random, alpha too
    }
    return img;
}

} // namespace

TEST(ResamplerFastPath, SameAsThePlainReference)
{
    // A fixed seed makes a failing round come back on every run.
    QRandomGenerator rng(20261210);
    for (int round = 0; round < 600; ++round) {
        // Half the rounds with the widest instructions the processor has, half with SSE2.
        resampleAllowWideSimd(round % 4 < 2);
        // The first 400 rounds use pictures of 1 to 40 pixels a side, and the last 200 go up to
        // 400 x 300.
        const int sw = 1 + int(rng.bounded(round < 400 ? 40 : 400));
        const int sh = 1 + int(rng.bounded(round < 400 ? 40 : 300));
        const QImage src = randomPicture(rng, sw, sh, round % 3 == 0);
        // A rectangle inside the picture, drawn reduced or enlarged into a rectangle that may
        // reach past the destination's edges.
        const int rx = int(rng.bounded(sw)), ry = int(rng.bounded(sh));
        // The width is drawn from 1..sw-rx, so the rectangle stays inside the picture. For
        // example, sw = 10 and rx = 7 give a width of 1 to 3.
        const QRect srcRect(rx, ry, 1 + int(rng.bounded(sw - rx)), 1 + int(rng.bounded(sh - ry)));
        // Odd rounds may enlarge the width up to three times while reducing the height to a third;
        // even rounds do the opposite.
        const int dw = 1 + int(rng.bounded(round % 2 ? 3 * sw : std::max(sw / 2, 1)));
        const int dh = 1 + int(rng.bounded(round % 2 ? std::max(sh / 3, 1) : 3 * sh));
        // The origin runs from -4 to 4, so the drawn rectangle can start off the destination.
        const QRect dstRect(int(rng.bounded(9)) - 4, int(rng.bounded(9)) - 4, dw, dh);
        // The destination is two pixels narrower and one taller than the drawn rectangle, so
        // drawing is clipped on the right and leaves pixels untouched.
        QImage fast(std::max(dw - 2, 1), std::max(dh + 1, 1), QImage::Format_ARGB32);
        // The marker fill makes any write outside the drawn area show up as a difference between
        // the two results.
        fast.fill(0x12345678u);
        QImage plain = fast;
        ResampleDraw(src, fast, srcRect, dstRect);
        ResampleDrawPlain(src, plain, srcRect, dstRect);
        ASSERT_EQ(fast, plain) << "round " << round << ": " << sw << "x" << sh << " rect " << rx << "," << ry
                               << " " << srcRect.width() << "x" << srcRect.height() << " into " << dw << "x"
                               << dh;
    }
    // Wide instructions are allowed again so the tests that follow are not affected.
    resampleAllowWideSimd(true);
}

TEST(ResamplerFastPath, LargeReductionOverThreads)
{
    // Big enough that both passes run on several threads.
    QRandomGenerator rng(7);
    // Odd sizes of about three thousand pixels split unevenly into thread ranges.
    const QImage src = randomPicture(rng, 3001, 1999, false);
    for (const bool wide : {true, false}) {
        resampleAllowWideSimd(wide);
        // 17 x 3000 reduces one axis while enlarging the other.
        for (const QSize size : {QSize(300, 200), QSize(1000, 666), QSize(2999, 1999), QSize(17, 3000)}) {
            QImage fast(size, QImage::Format_ARGB32), plain(size, QImage::Format_ARGB32);
            ResampleDraw(src, fast, src.rect(), fast.rect());
            ResampleDrawPlain(src, plain, src.rect(), plain.rect());
            EXPECT_EQ(fast, plain) << size.width() << "x" << size.height() << (wide ? " wide" : " SSE2");
        }
    }
    resampleAllowWideSimd(true);
}

// The ranges must cover [0, n) with no gaps or overlaps, including n = 0 and a minimum per thread
// larger than n.
TEST(ResamplerFastPath, ParallelRangesCoverEveryIndexOnce)
{
    for (const int n : {0, 1, 2, 7, 1000, 99999}) {
        for (const int minPerThread : {1, 10, 100000}) {
            // Atomic counters are used because the callbacks may run at the same time. The vector
            // has at least one slot so n = 0 still builds.
            std::vector<std::atomic<int>> seen(size_t(std::max(n, 1)));
            parallelRanges(n, minPerThread, [&](int begin, int end) {
                // A failing ASSERT returns from the callback only; the count check below still
                // catches missed indices.
                ASSERT_LE(0, begin);
                ASSERT_LE(begin, end);
                ASSERT_LE(end, n);
                for (int i = begin; i < end; ++i)
                    ++seen[size_t(i)];
            });
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(seen[size_t(i)].load(), 1) << n << " " << minPerThread << " " << i;
        }
    }
}

TEST(ResamplerFastPath, StreamedRowsGiveTheWholePicturesResult)
{
    QRandomGenerator rng(99);
    for (int round = 0; round < 60; ++round) {
        const QSize source(1 + int(rng.bounded(300)), 1 + int(rng.bounded(300)));
        // Every fifth round keeps the size unchanged; the rest scale each axis to anything from 1
        // pixel to twice the source.
        const QSize size = round % 5 == 0
            ? source
            : QSize(1 + int(rng.bounded(source.width() * 2)), 1 + int(rng.bounded(source.height() * 2)));
        const QImage src = randomPicture(rng, source.width(), source.height(), round % 2 == 0);
        const QImage expected = resampled(src, size);
        for (const bool inOrder : {false, true}) {
            StreamResampler stream(source, size, inOrder);
            // Without order the rows come bottom up; in order from the top.
            for (int k = 0; k < source.height(); ++k) {
                const int y = inOrder ? k : source.height() - 1 - k;
                stream.addRow(y, reinterpret_cast<const quint32*>(src.constScanLine(y)));
            }
            // Both row orders must give exactly the picture that resampling the whole image at
            // once gives.
            ASSERT_EQ(stream.finish(), expected)
                << round << ": " << source.width() << "x" << source.height() << " to " << size.width() << "x"
                << size.height() << (inOrder ? " in order" : "");
        }
    }
}
