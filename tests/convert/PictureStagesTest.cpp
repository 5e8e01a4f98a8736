// The picture stages of a conversion: loading and its limits, crop, brightness and contrast,
// size.

#include "convert/PictureConversion.h"

#include "core/QuillError.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace {

// Bitwise CRC-32 as PNG chunks require: it starts from all ones and is inverted at the end.
quint32 crc32(const QByteArray& data)
{
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A PNG of a signature, a header chunk claiming the given size: reading its size needs
// no pixel memory.
QString pngHeaderFile(const QString& name, quint32 w, quint32 h)
{
    // The IHDR data is width and height as 4-byte big-endian values, then five one-byte fields: 13
    // bytes, matching the length written before it.
    QByteArray ihdr("IHDR");
    char be[4];
    qToBigEndian(w, be);
    ihdr.append(be, 4);
    qToBigEndian(h, be);
    ihdr.append(be, 4);
    ihdr.append("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    // The length counts only the 13 data bytes, while the CRC covers the type and the data, which
    // is all of ihdr.
    qToBigEndian(quint32(13), be);
    file.append(be, 4);
    file.append(ihdr);
    qToBigEndian(crc32(ihdr), be);
    file.append(be, 4);
    // An empty data chunk and the end chunk: the reader stops at the data and reports the size.
    for (const char* type : {"IDAT", "IEND"}) {
        qToBigEndian(quint32(0), be);
        file.append(be, 4);
        file.append(type, 4);
        // Both chunks are empty, so their CRC covers only the four type bytes.
        qToBigEndian(crc32(QByteArray(type, 4)), be);
        file.append(be, 4);
    }
    // f is closed, and its data flushed, when it goes out of scope on return.
    const QString path = testsupport::tempRoot() + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file);
    return path;
}

} // namespace

TEST(PictureStages, BrightnessContrastTable)
{
    struct Case
    {
        int brightness, contrast, x, expected;
    };
    // Rows follow clamp(R(x c / 100) + (100 - c) + b). For example, {0, 150, 200}: R(300) - 50 =
    // 250, {40, 100, 10}: 10 + 40 = 50, and contrast 0 gives 100 for any x.
    const Case cases[] = {
        {0, 100, 0, 0},
        {0, 100, 137, 137},
        {0, 100, 255, 255},
        {0, 150, 0, 0},
        {0, 150, 100, 100},
        {0, 150, 200, 250},
        {0, 150, 255, 255},
        {-255, 100, 255, 0},
        {-255, 100, 0, 0},
        {40, 100, 230, 255},
        {40, 100, 10, 50},
        {0, 0, 0, 100},
        {0, 0, 255, 100},
        {0, 101, 50, 49}, // R(50.5) = 50 (halves to even; rounding up would give 50)
                          // - 1
        {0, 103, 50, 49}, // R(51.5) = 52, -3
    };
    for (const Case& c : cases) {
        // The table is indexed by channel value, 0 to 255.
        const auto t = brightnessContrastTable(c.brightness, c.contrast);
        EXPECT_EQ(t[size_t(c.x)], c.expected) << c.brightness << " " << c.contrast << " " << c.x;
    }
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(200, 100, 0, 77));
    img.setPixel(1, 0, qRgba(255, 255, 255, 255));
    // Worked: red 200 -> 250, green 100 -> R(150) - 50 = 100, and blue 0 -> -50, clamped to 0.
    const QImage out = adjustBrightnessContrast(img, 0, 150);
    EXPECT_EQ(out.pixel(0, 0), qRgba(250, 100, 0, 77)); // alpha untouched
    EXPECT_EQ(out.pixel(1, 0), qRgba(255, 255, 255, 255));
}

TEST(PictureStages, FitSizeAndCrop)
{
    struct Case
    {
        QSize picture;
        int n;
        QSize expected;
    };
    // The longer side gets n and the other keeps the proportion, rounded halves to even. For
    // example, 333 x 200 -> 100 x R(60.06) = 60.
    const Case cases[] = {
        {{400, 300}, 100, {100, 75}}, {{300, 400}, 100, {75, 100}}, {{250, 250}, 100, {100, 100}},
        {{333, 200}, 100, {100, 60}}, {{200, 3}, 100, {100, 2}}, // R(1.5) = 2
        {{200, 5}, 100, {100, 2}},                               // R(2.5) = 2, halves to even
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitSize(c.picture, c.n), c.expected) << c.picture.width() << "x" << c.picture.height();
    // The rectangle form fits 400 x 300 into 100 x 100 the same way.
    EXPECT_EQ(FitSize(QRect(0, 0, 400, 300), QRect(0, 0, 100, 100)), QRect(0, 0, 100, 75));

    // Each corner is rounded on its own, halves to even: 0.5 -> 0, 1.5 -> 2, 10.5 -> 10, 11.49 ->
    // 11. That gives (0, 2)-(10, 11): 10 wide, 9 high.
    EXPECT_EQ(roundedSelection(QRectF(QPointF(0.5, 1.5), QPointF(10.5, 11.49))), QRect(0, 2, 10, 9));
    QImage src(10, 10, QImage::Format_ARGB32);
    src.fill(qRgba(1, 2, 3, 255));
    src.setPixel(3, 4, qRgba(9, 9, 9, 255));
    // The corners round to (3, 4) and (6, 8), so the 3 x 4 crop starts at the odd pixel set at (3,
    // 4).
    const QImage crop = cropPicture(src, QRectF(QPointF(2.6, 3.6), QPointF(6.2, 8.0)));
    EXPECT_EQ(crop.size(), QSize(3, 4));
    EXPECT_EQ(crop.pixel(0, 0), qRgba(9, 9, 9, 255));
}

TEST(PictureLoading, LimitsAndFormats)
{
    // Over 50,000,000 pixels: refused from the header, naming the file.
    const QString huge = pngHeaderFile(QStringLiteral("huge.png"), 10000, 5001);
    try {
        loadPicture(huge);
        FAIL() << "a picture of 50,010,000 pixels was accepted";
    } catch (const QuillError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Out of Memory. Picture is very big!")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("huge.png")));
    }
    // 2,000,000,000 x 1 is over the limit too. Here any QuillError is accepted, whatever its
    // wording.
    const QString wide = pngHeaderFile(QStringLiteral("wide.png"), 2000000000u, 1);
    EXPECT_THROW(loadPicture(wide), QuillError);

    struct Bad
    {
        QString name;
        QByteArray bytes;
        QString mention;
    };
    // The WMF and EMF files must be refused as not supported, while unreadable PNG bytes must give
    // a message naming the file.
    const Bad bad[] = {
        {QStringLiteral("drawing.wmf"), QByteArray("\xD7\xCD\xC6\x9A", 4), QStringLiteral("not supported")},
        {QStringLiteral("drawing.emf"), QByteArray(64, '\0'), QStringLiteral("not supported")},
        {QStringLiteral("garbage.png"), QByteArray("not a picture"), QStringLiteral("garbage.png")},
    };
    for (const Bad& b : bad) {
        const QString path = testsupport::tempRoot() + QLatin1Char('/') + b.name;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b.bytes);
        f.close();
        try {
            loadPicture(path);
            ADD_FAILURE() << b.name.toStdString() << " was read";
        } catch (const QuillError& e) {
            EXPECT_TRUE(e.message().contains(b.mention)) << e.message().toStdString();
        }
    }
    EXPECT_THROW(loadPicture(testsupport::tempRoot() + QStringLiteral("/missing.jpg")), QuillError);

    // The readable formats come back as ARGB32 with their pixels.
    QImage img(3, 2, QImage::Format_ARGB32);
    img.fill(qRgba(10, 200, 30, 255));
    // Each format must round-trip to ARGB32. JPEG is lossy, so green is compared within 8.
    for (const char* fmt : {"png", "bmp", "tiff", "jpg", "ico"}) {
        const QString path = testsupport::tempRoot() + QStringLiteral("/small.") + QLatin1String(fmt);
        ASSERT_TRUE(img.save(path, fmt)) << fmt;
        const QImage back = loadPicture(path);
        EXPECT_EQ(back.format(), QImage::Format_ARGB32) << fmt;
        EXPECT_EQ(back.size(), img.size()) << fmt;
        EXPECT_NEAR(qGreen(back.pixel(1, 1)), 200, 8) << fmt;
    }
}
