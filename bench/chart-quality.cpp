// How stitchable and how true to the picture a converted chart is, for the conversion's
// options side by side:
//   chart-quality [PICTURE] [--size N] [--colors N] [--dither NAME]
// (defaults: the bundled sample photo, 120 cells, 40 colours, no dithering). For every
// combination of --cleanup 0 / 1 / 2 and --match rgb / oklab it prints the colours used, the cells
// isolated at level 1 (no neighbour of their colour) and their share, and the mean OKLab
// difference between each cell's thread and the average colour (in linear light) of the
// picture area the cell stands for.
#include "BuildConfig.h"
#include "convert/PictureConversion.h"
#include "convert/StitchCleanup.h"
#include "core/PatternDocument.h"
#include "core/QuillError.h"
#include "session/Session.h"

#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

// The measurements of one conversion, printed as one row of the table.
struct Quality
{
    int colours = 0;
    // Counts from isolatedCellCount at level 1 and at level 2.
    int isolated = 0;
    int isolated2 = 0;
    // Non-empty cells only: these are the divisor of the mean difference and of the isolated
    // share.
    int cells = 0;
    double meanOkLab = 0;
};

// The average colour of the area of `picture` each cell covers, as OKLab.
std::vector<ColorPoint> cellAverages(const QImage& picture, int w, int h)
{
    // Three sums per cell, at i * 3, i * 3 + 1 and i * 3 + 2, plus one pixel count per cell.
    std::vector<double> sum(size_t(w) * size_t(h) * 3, 0.0);
    std::vector<int> n(size_t(w) * size_t(h), 0);
    for (int py = 0; py < picture.height(); ++py) {
        const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(py));
        // Pixel rows map to cell rows in proportion. With a picture 480 pixels high and h = 120,
        // rows 0 to 3 give cell row 0 and row 4 gives row 1. The qint64 keeps py * h from
        // overflowing, and since py < height, cy stays below h.
        const int cy = int(qint64(py) * h / picture.height());
        for (int px = 0; px < picture.width(); ++px) {
            const int cx = int(qint64(px) * w / picture.width());
            const size_t i = size_t(cy) * size_t(w) + size_t(cx);
            // Each channel is converted to linear light before it is summed, so the mean is an
            // average of light, not of encoded values.
            sum[i * 3] += srgbToLinear(qRed(row[px]));
            sum[i * 3 + 1] += srgbToLinear(qGreen(row[px]));
            sum[i * 3 + 2] += srgbToLinear(qBlue(row[px]));
            ++n[i];
        }
    }
    std::vector<ColorPoint> out(n.size());
    for (size_t i = 0; i < n.size(); ++i) {
        // A cell that no pixel maps to gets k = 0, so its average is black. This happens when the
        // picture is smaller than the grid: with a width of 100 and w = 120, px * 120 / 100 skips
        // some columns.
        const double k = n[i] ? 1.0 / n[i] : 0.0;
        out[i] = okLabFromLinearSrgb(sum[i * 3] * k, sum[i * 3 + 1] * k, sum[i * 3 + 2] * k);
    }
    return out;
}

Quality measure(const PatternDocument& doc, const QImage& adjusted)
{
    Quality q;
    // The averages are laid out row by row at cy * w + cx, and the loop below reads them with the
    // same index as cells.pixels.
    const KeyRaster cells = designCells(doc);
    const std::vector<ColorPoint> averages = cellAverages(adjusted, cells.width, cells.height);
    QSet<ColorKey> used;
    double total = 0;
    for (size_t i = 0; i < cells.pixels.size(); ++i) {
        const ColorKey c = cells.pixels[i];
        // Empty cells count towards neither the colours, the differences nor the cell total.
        if (c == kEmptyCell)
            continue;
        used.insert(c);
        total += pointDistance(okLabOf(c), averages[i], ColorMetric::OkLab);
        ++q.cells;
    }
    q.colours = int(used.size());
    q.isolated = isolatedCellCount(cells, 1);
    q.isolated2 = isolatedCellCount(cells, 2);
    // With no stitched cells the mean is 0 rather than a division by zero.
    q.meanOkLab = q.cells ? total / q.cells : 0;
    return q;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the tool run without a display. It has to be set before the
    // application object is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString picturePath = QStringLiteral(QUILLMARK_SOURCE_DATA_DIR "/samples/chelsea.png");
    ConversionSettings base;
    base.size = 120;
    base.colors = 40;
    // Each option takes the next argument as its value. A missing value is an empty string, which
    // toInt reads as 0. Any other argument replaces the picture path, so the last one wins.
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        const QString v = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == QLatin1String("--size")) {
            base.size = v.toInt();
            ++i;
        } else if (a == QLatin1String("--colors")) {
            base.colors = v.toInt();
            ++i;
        } else if (a == QLatin1String("--dither")) {
            // An unknown name stops the run with status 2 before anything is loaded.
            const auto m = ditherMethodFromName(v);
            if (!m) {
                std::fprintf(stderr, "unknown dithering method: %s\n", qPrintable(v));
                return 2;
            }
            base.dither = *m;
            ++i;
        } else
            picturePath = a;
    }

    // The settings file lives in a temporary directory, so the run leaves the user's settings
    // alone. The directory is removed when it goes out of scope.
    QTemporaryDir dir;
    Session::Options o;
    o.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
    o.dataDir = QStringLiteral(QUILLMARK_SOURCE_DATA_DIR);
    Session session(o);
    try {
        session.initialiseWithNewDesign();
        const QImage picture = loadPicture(picturePath);
        std::printf("%s, size %d, %d colours, dithering %s\n", qPrintable(picturePath), base.size,
                    base.colors, qPrintable(ditherMethodName(base.dither)));
        std::printf("%-8s %-7s %7s %9s %8s %10s %8s %12s\n", "cleanup", "match", "colours", "isolated",
                    "share", "isolated@2", "changed",
                    "mean dOKLab (against rgb / this match without cleanup)");
        // reference is the rgb result without cleanup, and sameMatch is the current match's result
        // without cleanup. Both are denominators for the percentages in each row.
        double reference = 0, sameMatch = 0;
        KeyRaster plain;
        // The cleanup 0 row of each match runs first and sets sameMatch and plain, which the
        // cleanup 1 and 2 rows compare against. Swapping the loops would compare against the wrong
        // conversion.
        for (ColorMetric match : {ColorMetric::Rgb, ColorMetric::OkLab}) {
            for (int cleanup : {0, 1, 2}) {
                ConversionSettings s = base;
                s.cleanup = cleanup;
                s.match = match;
                ConversionResult r;
                // Every conversion writes into the same session document and replaces the previous
                // design, so it is measured before the next conversion runs.
                convertPicture(picture, s, session.document(), &r);
                const Quality q = measure(session.document(), r.adjusted);
                if (cleanup == 0 && match == ColorMetric::Rgb)
                    reference = q.meanOkLab;
                if (cleanup == 0)
                    sameMatch = q.meanOkLab;
                // Cells that differ from the same conversion without cleanup.
                const KeyRaster cells = designCells(session.document());
                // Reset at each match's cleanup 0 row, which therefore reports 0 changed cells.
                if (cleanup == 0)
                    plain = cells;
                int changed = 0;
                // The comparison stops at the shorter raster if the sizes differ.
                for (size_t i = 0; i < cells.pixels.size() && i < plain.pixels.size(); ++i)
                    changed += cells.pixels[i] != plain.pixels[i];
                // As an example, a reference of 0.050 and a mean of 0.055 print +10.0%. std::max
                // keeps the share from dividing by zero, and a zero reference prints 0.
                std::printf("%-8d %-7s %7d %9d %7.2f%% %10d %8d %12.5f (%+.1f%% / %+.1f%%)\n", cleanup,
                            qPrintable(colorMetricName(match)), q.colours, q.isolated,
                            100.0 * q.isolated / std::max(q.cells, 1), q.isolated2, changed, q.meanOkLab,
                            reference > 0 ? 100.0 * (q.meanOkLab / reference - 1.0) : 0.0,
                            sameMatch > 0 ? 100.0 * (q.meanOkLab / sameMatch - 1.0) : 0.0);
            }
        }
    } catch (const QuillError& e) {
        // A QuillError from loading or converting ends the run with status 2.
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 2;
    }
    return 0;
}
