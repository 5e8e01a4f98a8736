#include "TCleanUpAction.h"

#include "StitchCleanup.h"
#include "core/PatternDocument.h"

#include <algorithm>
#include <cmath>

namespace {

// Whether the segment from p to q (grid points, half-cell units) runs through or along the
// closed square [x0, x1] x [y0, y1]: the segment clipped to it (Liang-Barsky) keeps a length.
// A stitch that only ends at a corner of the square does not touch the cell.
bool segmentMeetsSquare(QPointF p, QPointF q, double x0, double y0, double x1, double y1)
{
    double t0 = 0, t1 = 1;
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    auto clip = [&](double denom, double num) {
        // The part of the segment with denom * t <= num.
        if (denom == 0)
            return num >= 0;
        const double t = num / denom;
        if (denom < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    return clip(-dx, p.x() - x0) && clip(dx, x1 - p.x()) && clip(-dy, p.y() - y0) && clip(dy, y1 - p.y())
        && t1 > t0 && (dx != 0 || dy != 0);
}

} // namespace

std::vector<unsigned char> cellsTouchedByBackStitches(const PatternDocument& doc)
{
    const int w = doc.width(), h = doc.height();
    std::vector<unsigned char> touched(size_t(w) * size_t(h), 0);
    for (const TBackStitch& b : doc.DesignBackStitches) {
        const QPointF p = b.FromPoint, q = b.ToPoint;
        // Cells whose square can meet the segment: its bounding box in cells, one wider.
        const int cx0 = std::max(0, int(std::floor(std::min(p.x(), q.x()) / 2.0)) - 1);
        const int cx1 = std::min(w - 1, int(std::floor(std::max(p.x(), q.x()) / 2.0)));
        const int cy0 = std::max(0, int(std::floor(std::min(p.y(), q.y()) / 2.0)) - 1);
        const int cy1 = std::min(h - 1, int(std::floor(std::max(p.y(), q.y()) / 2.0)));
        for (int y = cy0; y <= cy1; ++y) {
            for (int x = cx0; x <= cx1; ++x) {
                if (segmentMeetsSquare(p, q, 2.0 * x, 2.0 * y, 2.0 * x + 2, 2.0 * y + 2))
                    touched[size_t(y) * size_t(w) + size_t(x)] = 1;
            }
        }
    }
    return touched;
}

std::unique_ptr<TCleanUpAction> TCleanUpAction::prepare(const PatternDocument& doc, int level,
                                                        const QRect& area)
{
    if (level < 1 || doc.width() < 1 || doc.height() < 1)
        return nullptr;
    const KeyRaster before = designCells(doc);
    KeyRaster after = before;
    const std::vector<unsigned char> keep = cellsTouchedByBackStitches(doc);
    CleanupOptions options;
    options.level = std::min(level, 4);
    options.area = area;
    options.keep = &keep;
    cleanUpIsolatedCells(after, options);

    auto action = std::make_unique<TCleanUpAction>();
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            if (before.at(x, y) != after.at(x, y))
                action->fChanges.append({QPoint(x, y), before.at(x, y), after.at(x, y)});
        }
    }
    if (action->fChanges.isEmpty())
        return nullptr;
    return action;
}

void TCleanUpAction::Execute(PatternDocument& doc)
{
    for (const Change& c : fChanges)
        doc.updatePixel(c.cell.x(), c.cell.y(), c.after, false);
    // The history refreshes the observers once after every Execute and Undo.
}

void TCleanUpAction::Undo(PatternDocument& doc)
{
    for (const Change& c : fChanges)
        doc.updatePixel(c.cell.x(), c.cell.y(), c.before, false);
}
