/*
 * Performs a cut as one undoable action. cutSelection copies the selection through Clipboard::copy
 * and records in a TCutAction the copied rasters, the stitches inside the area and their list
 * positions. The action is recorded only when something would be removed. Execute empties the
 * design under both rasters and deletes the stitches by position. Undo writes the rasters back and
 * inserts the stitches again in the opposite order. The quarter raster sits at twice the cell
 * offset, because each cell has two quarters each way.
 */
#include "CutAction.h"

#include "TActions.h"
#include "core/PatternDocument.h"

#include <algorithm>

namespace {

// This is the same inclusive test the clipboard uses, so the cut removes exactly the stitches the
// copy took.
bool inRange(QPoint p, const QRect& grid)
{
    return p.x() >= grid.left() && p.x() <= grid.right() && p.y() >= grid.top() && p.y() <= grid.bottom();
}

// Writes the non-empty pixels of a cut raster back (restore) or empties the design under the
// whole raster (cut), inside the design only. A cell or quarter that already holds the value is
// left alone, so no colour's count passes through zero on the way.
void writeBack(PatternDocument& doc, const QImage& raster, QPoint topLeft, TColor32 empty, bool restore,
               bool quarters)
{
    const QImage& target = quarters ? doc.QuarterCells : doc.CrossCells;
    const TColor32 bg = doc.stitch().BackGroundColor;
    // Only the overlap of the raster with the design is visited, so a selection that reaches past
    // the design's edge writes nothing there.
    const QRect inside = QRect(topLeft, raster.size()) & target.rect();
    for (int ty = inside.top(); ty <= inside.bottom(); ++ty) {
        const auto* in = reinterpret_cast<const TColor32*>(raster.constScanLine(ty - topLeft.y()));
        for (int tx = inside.left(); tx <= inside.right(); ++tx) {
            const TColor32 v = in[tx - topLeft.x()];
            // In both modes a pixel ends as either the raster's value or the background in force
            // now. The recorded empty colour only tells which raster pixels held content, so on
            // restore an empty raster pixel is also set to the current background.
            const bool content = restore && v != empty;
            const TColor32 now = reinterpret_cast<const TColor32*>(target.constScanLine(ty))[tx];
            if (now == (content ? v : bg))
                continue;
            const quint32 value = content ? pixelToKey(v) : quint32(bg);
            if (quarters)
                doc.updateQPixel(tx, ty, value, false);
            else
                doc.updatePixel(tx, ty, value, false);
        }
    }
}

bool holdsContent(const QImage& raster, TColor32 empty)
{
    for (int y = 0; y < raster.height(); ++y) {
        const auto* row = reinterpret_cast<const TColor32*>(raster.constScanLine(y));
        // One differing pixel is enough, so the scan stops at the first row that holds content.
        if (std::any_of(row, row + raster.width(), [empty](TColor32 v) { return v != empty; }))
            return true;
    }
    return false;
}

} // namespace

void TCutAction::Execute(PatternDocument& doc)
{
    // The cell raster is placed at the selection's corner and the quarter raster at twice that
    // corner.
    writeBack(doc, fBitmap, fTopLeft, fBackGroundColor, false, false);
    writeBack(doc, fQBitmap, 2 * fTopLeft, fBackGroundColor, false, true);
    // Positions were recorded from the highest to the lowest. Removing them in that order never
    // shifts one still to come: [7, 3] deletes 7 first, and entry 3 is still where it was.
    for (qint32 p : fKnotPositions)
        doc.frenchKnotDelete(p, false);
    for (qint32 p : fBackPositions)
        doc.backStitchesDelete(p, false);
    for (qint32 p : fRhodePositions)
        doc.RhodeDelete(p, false);
}

void TCutAction::Undo(PatternDocument& doc)
{
    writeBack(doc, fBitmap, fTopLeft, fBackGroundColor, true, false);
    writeBack(doc, fQBitmap, 2 * fTopLeft, fBackGroundColor, true, true);
    // Each list is walked backwards, lowest position first, so every entry goes back into a list
    // that already holds all lower ones: [7, 3] inserts at 3, then at 7.
    for (qsizetype i = fRhodes.size() - 1; i >= 0; --i)
        doc.RhodeInsert(fRhodePositions[i], fRhodes[size_t(i)]->Clone(), false);
    for (qsizetype i = fBackStitches.size() - 1; i >= 0; --i)
        doc.backStitchesInsert(fBackPositions[i], fBackStitches[i], false);
    for (qsizetype i = fFrenchKnots.size() - 1; i >= 0; --i)
        doc.frenchKnotInsert(fKnotPositions[i], fFrenchKnots[i], false);
}

TClipboard cutSelection(PatternDocument& doc, TActions& history, const QRect& selection,
                        bool withBackStitches)
{
    // The clipboard is returned whether or not an action is recorded.
    TClipboard clip = Clipboard::copy(doc, selection, withBackStitches);
    auto action = std::make_unique<TCutAction>();
    action->fTopLeft = selection.topLeft();
    // The background at copy time is the value of the empty pixels in both rasters.
    action->fBackGroundColor = clip.background;
    action->fBitmap = clip.ClipCross;
    action->fQBitmap = clip.ClipQuarter;
    // This uses the same clipping and grid as Clipboard::copy, so the stitches recorded here are
    // the ones the clipboard received.
    const QRect source = selection & QRect(0, 0, doc.width(), doc.height());
    if (!source.isEmpty()) {
        const QRect grid(QPoint(2 * source.left(), 2 * source.top()),
                         QPoint(2 * (source.right() + 1), 2 * (source.bottom() + 1)));
        // From the last to the first, so every recorded position is valid when replayed.
        for (qsizetype i = doc.DesignFrenchKnots.size() - 1; i >= 0; --i)
            if (inRange(doc.DesignFrenchKnots[i].Center, grid)) {
                action->fFrenchKnots.append(doc.DesignFrenchKnots[i]);
                action->fKnotPositions.append(qint32(i));
            }
        if (withBackStitches) {
            for (qsizetype i = doc.DesignBackStitches.size() - 1; i >= 0; --i) {
                const TBackStitch& b = doc.DesignBackStitches[i];
                if (inRange(b.FromPoint, grid) && inRange(b.ToPoint, grid)) {
                    action->fBackStitches.append(b);
                    action->fBackPositions.append(qint32(i));
                }
            }
            for (qsizetype i = qsizetype(doc.DesignRhodes.size()) - 1; i >= 0; --i) {
                const TRhode& r = *doc.DesignRhodes[size_t(i)];
                bool inside = true;
                // Every stitch must lie inside, as in the copy, or the Rhodes stitch stays in the
                // design.
                for (const TBackStitch& s : r.stitches)
                    inside = inside && inRange(s.FromPoint, grid) && inRange(s.ToPoint, grid);
                if (inside) {
                    action->fRhodes.push_back(r.Clone());
                    action->fRhodePositions.append(qint32(i));
                }
            }
        }
    }
    // A cut that removes nothing (a selection wholly outside the design, or over empty cells
    // without stitches) changes nothing: no action, and the design stays saved.
    const bool removes = holdsContent(clip.ClipCross, clip.background)
        || holdsContent(clip.ClipQuarter, clip.background) || !action->fFrenchKnots.isEmpty()
        || !action->fBackStitches.isEmpty() || !action->fRhodes.empty();
    if (removes)
        history.recordAndExecute(std::move(action));
    return clip;
}
