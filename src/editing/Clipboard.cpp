/*
 * Copies a selection of the design into a TClipboard, and mirrors or turns what was copied. The
 * copy holds a cell raster the size of the selection and a quarter raster twice as large each way,
 * both first filled with the background. It also holds the French knots, back stitches and Rhodes
 * stitches whose points lie on the copied area, moved so that the selection's top-left corner
 * becomes grid point (0, 0). Stitch points are grid points, two to a cell side. Each transform
 * therefore changes both rasters and then maps every point through mapPoints.
 */
#include "Clipboard.h"

#include "core/PatternDocument.h"

#include <functional>

namespace {

using PointMap = std::function<QPoint(QPoint)>;

// Applies f to every stored point: both ends of each back stitch, both ends of each stitch of each
// Rhodes stitch, and each knot centre.
void mapPoints(TClipboard& clip, const PointMap& f)
{
    for (TBackStitch& b : clip.ClipBackStitches) {
        b.FromPoint = f(b.FromPoint);
        b.ToPoint = f(b.ToPoint);
    }
    for (auto& r : clip.ClipRhodes)
        for (TBackStitch& s : r->stitches) {
            s.FromPoint = f(s.FromPoint);
            s.ToPoint = f(s.ToPoint);
        }
    for (TFrenchKnot& k : clip.ClipFrenchKnots)
        k.Center = f(k.Center);
}

// The raster turned a quarter turn: clockwise, dst(x, y) = src(y, h - 1 - x); counter-clockwise,
// dst(x, y) = src(w - 1 - y, x).
QImage turned(const QImage& src, bool clockwise)
{
    // The result has the two sizes swapped. A 3 x 2 source gives a 2 x 3 raster, and clockwise
    // dst(0, 0) is src(0, 1), the source's bottom-left pixel.
    const int w = src.width(), h = src.height();
    QImage dst(h, w, QImage::Format_ARGB32);
    for (int y = 0; y < w; ++y) {
        auto* out = reinterpret_cast<TColor32*>(dst.scanLine(y));
        for (int x = 0; x < h; ++x) {
            const int sx = clockwise ? y : w - 1 - y;
            const int sy = clockwise ? h - 1 - x : x;
            out[x] = reinterpret_cast<const TColor32*>(src.constScanLine(sy))[sx];
        }
    }
    return dst;
}

// Inclusive on all four sides, so a stitch that ends on the far edge of the copied area still
// counts as inside.
bool inRange(QPoint p, const QRect& grid)
{
    return p.x() >= grid.left() && p.x() <= grid.right() && p.y() >= grid.top() && p.y() <= grid.bottom();
}

} // namespace

namespace Clipboard {

TClipboard copy(const PatternDocument& doc, const QRect& selection, bool withBackStitches)
{
    TClipboard clip;
    const TColor32 bg = doc.stitch().BackGroundColor;
    clip.background = bg;
    // A negative selection size gives empty rasters rather than an invalid image size.
    const QSize size(qMax(0, selection.width()), qMax(0, selection.height()));
    clip.ClipCross = QImage(size, QImage::Format_ARGB32);
    clip.ClipQuarter = QImage(size * 2, QImage::Format_ARGB32);
    clip.ClipCross.fill(bg);
    clip.ClipQuarter.fill(bg);
    // Only the part of the selection inside the design is read, and the rest keeps the background.
    // Offsets stay relative to the selection's corner, not to this clipped rectangle.
    const QRect source = selection & QRect(0, 0, doc.width(), doc.height());
    const QPoint origin = selection.topLeft();
    for (int y = source.top(); y <= source.bottom(); ++y) {
        const auto* in = reinterpret_cast<const TColor32*>(doc.CrossCells.constScanLine(y));
        auto* out = reinterpret_cast<TColor32*>(clip.ClipCross.scanLine(y - origin.y()));
        for (int x = source.left(); x <= source.right(); ++x)
            out[x - origin.x()] = in[x];
    }
    // Quarter rows and columns run twice as far: cell x covers quarters 2x and 2x + 1.
    for (int qy = 2 * source.top(); qy < 2 * (source.bottom() + 1); ++qy) {
        const auto* in = reinterpret_cast<const TColor32*>(doc.QuarterCells.constScanLine(qy));
        auto* out = reinterpret_cast<TColor32*>(clip.ClipQuarter.scanLine(qy - 2 * origin.y()));
        for (int qx = 2 * source.left(); qx < 2 * (source.right() + 1); ++qx)
            out[qx - 2 * origin.x()] = in[qx];
    }
    if (source.isEmpty())
        return clip;

    // Grid points of the clipped rectangle, edges included.
    const QRect grid(QPoint(2 * source.left(), 2 * source.top()),
                     QPoint(2 * (source.right() + 1), 2 * (source.bottom() + 1)));
    // Subtracting twice the origin turns design grid points into clipboard grid points. With
    // origin (3, 1), a knot at (7, 4) goes to (1, 2).
    const QPoint shift = -2 * origin;
    // French knots are copied even when back stitches are not.
    for (const TFrenchKnot& k : doc.DesignFrenchKnots)
        if (inRange(k.Center, grid)) {
            TFrenchKnot c = k;
            c.Center += shift;
            clip.ClipFrenchKnots.append(c);
        }
    if (!withBackStitches)
        return clip;
    for (const TBackStitch& b : doc.DesignBackStitches)
        if (inRange(b.FromPoint, grid) && inRange(b.ToPoint, grid)) {
            TBackStitch c = b;
            c.FromPoint += shift;
            c.ToPoint += shift;
            clip.ClipBackStitches.append(c);
        }
    for (const auto& r : doc.DesignRhodes) {
        // A Rhodes stitch is copied only when every one of its stitches lies in the area, so it is
        // never split.
        bool inside = true;
        for (const TBackStitch& s : r->stitches)
            inside = inside && inRange(s.FromPoint, grid) && inRange(s.ToPoint, grid);
        if (!inside)
            continue;
        // The clone is the clipboard's own object, so the shift below and any later transform
        // leave the design's Rhodes stitch as it is.
        auto c = r->Clone();
        for (TBackStitch& s : c->stitches) {
            s.FromPoint += shift;
            s.ToPoint += shift;
        }
        clip.ClipRhodes.push_back(std::move(c));
    }
    return clip;
}

void mirrorHorizontal(TClipboard& clip)
{
    // Grid x runs from 0 to w2, so x maps to w2 - x. When clip.size() is 3 wide, a point at 1 goes
    // to 5 and the edges 0 and 6 swap.
    const int w2 = 2 * clip.size().width();
    clip.ClipCross = clip.ClipCross.mirrored(true, false);
    clip.ClipQuarter = clip.ClipQuarter.mirrored(true, false);
    mapPoints(clip, [w2](QPoint p) { return QPoint(w2 - p.x(), p.y()); });
}

void mirrorVertical(TClipboard& clip)
{
    const int h2 = 2 * clip.size().height();
    clip.ClipCross = clip.ClipCross.mirrored(false, true);
    clip.ClipQuarter = clip.ClipQuarter.mirrored(false, true);
    mapPoints(clip, [h2](QPoint p) { return QPoint(p.x(), h2 - p.y()); });
}

void rotateRight(TClipboard& clip)
{
    // This matches turned(..., true): a point (x, y) goes to (h2 - y, x), so the bottom-left
    // corner (0, h2) lands on (0, 0).
    const int h2 = 2 * clip.size().height();
    clip.ClipCross = turned(clip.ClipCross, true);
    clip.ClipQuarter = turned(clip.ClipQuarter, true);
    mapPoints(clip, [h2](QPoint p) { return QPoint(h2 - p.y(), p.x()); });
    // The box of a Rhodes stitch turns with it, so its width and height change places.
    for (auto& r : clip.ClipRhodes)
        std::swap(r->width, r->height);
}

void rotateLeft(TClipboard& clip)
{
    const int w2 = 2 * clip.size().width();
    clip.ClipCross = turned(clip.ClipCross, false);
    clip.ClipQuarter = turned(clip.ClipQuarter, false);
    // A point (x, y) goes to (y, w2 - x), the reverse of rotateRight's map, so the top-right
    // corner (w2, 0) lands on (0, 0).
    mapPoints(clip, [w2](QPoint p) { return QPoint(p.y(), w2 - p.x()); });
    for (auto& r : clip.ClipRhodes)
        std::swap(r->width, r->height);
}

} // namespace Clipboard
