// A large conversion on a fixed picture, compared by checksums of the design's cells and of
// the ghost picture with values recorded from the plain implementation: a faster pipeline
// must give the very same chart and guide picture.

#include "convert/PictureConversion.h"

#include "core/PatternDocument.h"
#include "files/DesignFile.h"
#include "session/Session.h"
#include "support/CliRunner.h"
#include "support/ShippedSession.h"
#include "support/TestSupport.h"
#include "view/GhostOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Gradients, two discs with hard edges and fine noise: smooth areas and detail, like a photo.
// Integer arithmetic only, so the picture is the same everywhere.
QImage fixedPicture(int w, int h)
{
    // Format_ARGB32 stores each pixel as one 32-bit QRgb, so the cast below lets each scan line be
    // written as whole pixels, and alpha is always 255.
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Noise comes from an integer hash of the coordinates: (hash >> 7) % 25 lies in 0..24,
            // so noise lies in -12..12.
            const quint32 hash = (quint32(x) * 73856093u) ^ (quint32(y) * 19349663u);
            const int noise = int((hash >> 7) % 25u) - 12;
            // Red rises across x and green down y, with the noise in opposite directions; blue
            // follows x + y from about 64 to 192. For example, x = 1200 of w = 2400 gives r = 128
            // + noise.
            int r = x * 256 / w + noise;
            int g = y * 256 / h - noise;
            int b = (x + y) * 128 / (w + h) + 64 + noise / 2;
            // Inside a disc of radius h / 4 centred at (w / 3, h / 2), red and blue swap. This
            // gives a hard edge, and the squares are taken in 64 bits.
            const qint64 dx = x - w / 3, dy = y - h / 2;
            if (dx * dx + dy * dy < qint64(h / 4) * (h / 4))
                std::swap(r, b);
            // A second disc, of radius h / 5 centred at (3w / 4, h / 3), inverts green.
            const qint64 ex = x - 3 * w / 4, ey = y - h / 3;
            if (ex * ex + ey * ey < qint64(h / 5) * (h / 5))
                g = 255 - g;
            // The noise, the swap and the inversion can leave 0..255, so each channel is clamped.
            row[x] = qRgba(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255), 255);
        }
    }
    return img;
}

// FNV-1a over the 32-bit pixels of a picture, row by row.
quint64 checksum(const QImage& img)
{
    quint64 h = 1469598103934665603ull;
    // Only width × 4 bytes of each row are hashed, so any padding at the end of a scan line never
    // affects the result. The product is a qsizetype, so it cannot overflow int.
    for (int y = 0; y < img.height(); ++y) {
        const uchar* row = img.constScanLine(y);
        for (qsizetype i = 0; i < qsizetype(img.width()) * 4; ++i) {
            h ^= row[i];
            h *= 1099511628211ull;
        }
    }
    return h;
}

// Each test gets its own freshly started shipped session, so the document and palettes begin in
// the same state.
class LargeConversion : public testing::Test
{
protected:
    void SetUp() override { session = testsupport::startShippedSession(); }
    std::unique_ptr<Session> session;
};

struct Case
{
    const char* name;
    const char* file; // empty: the picture in memory; else its suffix, saved and read back
    bool cli;         // converted by quillmark-cli from the file, and the design read back
    ConversionSettings settings;
    QSize design;
    QSize ghost;
    // These are the expected checksums of the design's cross cells and of the ghost picture.
    quint64 cells;
    quint64 ghostPixels;
};

// This is the uncropped case. On the 2400 × 1600 picture, size 300 gives the 300 × 200 design the
// cases expect.
ConversionSettings photoSettings()
{
    ConversionSettings s;
    s.palette = QStringLiteral("DMC");
    s.size = 300;
    s.colors = 40;
    s.dither = DitherMethod::FloydSteinberg;
    s.level = 100;
    return s;
}

// The crop spans about 2102 × 1442 source pixels, so size 200 gives a design of 200 × 137 (1442 /
// 2102 × 200 ≈ 137.2). No dither method is set here.
ConversionSettings croppedSettings()
{
    ConversionSettings s;
    s.palette = QStringLiteral("DMC");
    s.size = 200;
    s.colors = 30;
    s.crop = QRectF(QPointF(101.3, 57.8), QPointF(2203.4, 1500.2));
    s.brightness = 25;
    s.contrast = 130;
    return s;
}

// The command-line options of the settings above (the crop rounded as the pipeline rounds it).
QStringList cliOptions(const ConversionSettings& s)
{
    // Every setting is passed, including level, brightness and contrast at their values even when
    // they are left unchanged.
    QStringList o{"--palette",    s.palette,
                  "--size",       QString::number(s.size),
                  "--colors",     QString::number(s.colors),
                  "--dither",     ditherMethodName(s.dither),
                  "--level",      QString::number(s.level),
                  "--brightness", QString::number(s.brightness),
                  "--contrast",   QString::number(s.contrast)};
    if (!s.crop.isNull()) {
        // The integer rectangle is written as left, top, right, bottom, where right = left + width
        // and bottom = top + height.
        const QRect r = roundedSelection(s.crop);
        o << "--crop"
          << QStringLiteral("%1,%2,%3,%4")
                 .arg(r.left())
                 .arg(r.top())
                 .arg(r.left() + r.width())
                 .arg(r.top() + r.height());
    }
    return o;
}

} // namespace

TEST_F(LargeConversion, CellsAndGhostMatchTheRecordedChecksums)
{
    const QImage picture = fixedPicture(2400, 1600);
    // PNG is lossless, so both PNG cases share the in-memory cropped checksums. The uncropped JPEG
    // cases agree with each other but not with the in-memory one.
    const Case cases[] = {
        {"in memory, Floyd-Steinberg", "", false, photoSettings(), QSize(300, 200), QSize(1000, 666),
         0x232eaea207ede585ull, 0xf5c0a63d875bc631ull},
        {"in memory, cropped and adjusted", "", false, croppedSettings(), QSize(200, 137), QSize(1000, 686),
         0xe07d5f88cf408da6ull, 0x8a7a9b32c93e6208ull},
        {"JPEG file", "jpg", false, photoSettings(), QSize(300, 200), QSize(1000, 666), 0xaece3862df27276bull,
         0xf3dc523dfc9b8453ull},
        {"PNG file, cropped", "png", false, croppedSettings(), QSize(200, 137), QSize(1000, 686),
         0xe07d5f88cf408da6ull, 0x8a7a9b32c93e6208ull},
        {"JPEG file by quillmark-cli", "jpg", true, photoSettings(), QSize(300, 200), QSize(1000, 666),
         0xaece3862df27276bull, 0xf3dc523dfc9b8453ull},
        {"JPEG file by quillmark-cli, cropped", "jpg", true, croppedSettings(), QSize(200, 137),
         QSize(1000, 686), 0xafdb1360d6b18e5full, 0x2d2bb47b64f88407ull},
        {"PNG file by quillmark-cli, cropped", "png", true, croppedSettings(), QSize(200, 137),
         QSize(1000, 686), 0xe07d5f88cf408da6ull, 0x8a7a9b32c93e6208ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The in-memory picture is used unless the case names a suffix. In that case it is saved
        // at quality 90 and read back, with the format taken from the suffix.
        QImage source = picture;
        const QString path = testsupport::currentTestPath(QStringLiteral(".") + QLatin1String(c.file));
        if (*c.file) {
            ASSERT_TRUE(picture.save(path, nullptr, 90));
            source = loadPicture(path);
        }
        // All cases write into the same session document, one conversion after another.
        PatternDocument& doc = session->document();
        GhostPicture ghost;
        // The command-line tool writes a design file. Opening it fills both the document and the
        // ghost picture, so both paths are compared the same way.
        if (c.cli) {
            const QString out = testsupport::currentTestPath(QStringLiteral(".qvxp"));
            const testsupport::CliRun run = testsupport::runCli(
                QStringLiteral(QUILLMARK_CLI), testsupport::currentTestPath(QStringLiteral("-cli.ini")),
                QStringList{"convert", path, "-o", out} + cliOptions(c.settings));
            // A nonzero exit stops this case and shows the tool's error output.
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
            openDesignFile(doc, out, &ghost);
        } else {
            ConversionResult r;
            ASSERT_TRUE(convertPicture(source, c.settings, doc, &r));
            // In process, the ghost is built from the adjusted picture that the conversion
            // returns.
            ghost = GhostOverlay::ghostFromAdjusted(r.adjusted);
        }
        EXPECT_EQ(QSize(doc.width(), doc.height()), c.design);
        EXPECT_EQ(ghost.ghostPicture.size(), c.ghost);
        EXPECT_EQ(checksum(doc.CrossCells), c.cells);
        EXPECT_EQ(checksum(ghost.ghostPicture), c.ghostPixels);
    }
}
