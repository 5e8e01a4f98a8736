/*
 * Undo actions for the shape tools. TLineAction reads the listed cells' current contents in its
 * constructor, so it must be built before anything is painted. Its Execute paints the cells and
 * clears their quarters, and its Undo writes the records back. TOutlineAction only replays back
 * stitches that were already appended, using their recorded positions.
 */
#include "ShapeActions.h"

#include "CellBits.h"
#include "core/BulkWrite.h"
#include "core/PatternDocument.h"

TLineAction::TLineAction(const PatternDocument& doc, const QList<QPoint>& points, quint32 newColor)
    : fNewColor(newColor)
{
    const TColor32 bg = doc.stitch().BackGroundColor;
    const QImage& cells = doc.CrossCells;
    const QImage& quarters = doc.QuarterCells;
    const int w = cells.width(), h = cells.height();
    // The listed cells inside the design, each once, and their bounding rectangle.
    CellBits listed(w, h);
    int left = w, top = h, right = -1, bottom = -1;
    qsizetype count = 0;
    for (const QPoint& p : points) {
        // The unsigned compare rejects negative and too-large coordinates at once, because -1
        // becomes a huge value. A cell that is already listed is skipped, so count is exact for
        // reserve.
        if (uint(p.x()) >= uint(w) || uint(p.y()) >= uint(h) || !listed.insert(p.x(), p.y()))
            continue;
        ++count;
        left = qMin(left, p.x());
        right = qMax(right, p.x());
        top = qMin(top, p.y());
        bottom = qMax(bottom, p.y());
    }
    // Recorded row by row: the order of the records does not matter (each point is there
    // once), and reading the rasters in their order is several times faster than following a
    // figure's walk over a large design.
    fArrPoints.reserve(count);
    // The quarter raster holds two by two quarters per cell; a smaller raster is ignored and no
    // quarters are recorded.
    const bool withQuarters = quarters.width() >= 2 * w && quarters.height() >= 2 * h;
    const qsizetype qbpl = quarters.bytesPerLine();
    for (int y = top; y <= bottom; ++y) {
        const TColor32* row = reinterpret_cast<const TColor32*>(cells.constScanLine(y));
        const TColor32* q0 = withQuarters
            ? reinterpret_cast<const TColor32*>(quarters.constBits() + qsizetype(2 * y) * qbpl)
            : nullptr;
        const TColor32* q1 = withQuarters
            ? reinterpret_cast<const TColor32*>(quarters.constBits() + qsizetype(2 * y + 1) * qbpl)
            : nullptr;
        for (int x = left; x <= right; ++x) {
            if (!listed.contains(x, y))
                continue;
            fArrPoints.append({QPoint(x, y), row[x] == bg ? row[x] : pixelToKey(row[x])});
            if (!withQuarters)
                continue;
            // The quarters of cell (x, y) are in the order top-left, top-right, bottom-left,
            // bottom-right; i % 2 and i / 2 give the offsets, so cell (3, 5) with i = 3 is quarter
            // (7, 11). Only quarters that are not background are recorded, because Execute sets
            // them to background.
            const TColor32 four[] = {q0[2 * x], q0[2 * x + 1], q1[2 * x], q1[2 * x + 1]};
            for (int i = 0; i < 4; ++i) {
                if (four[i] == bg)
                    continue;
                fArrQPoints.append({QPoint(2 * x + i % 2, 2 * y + i / 2), pixelToKey(four[i])});
            }
        }
    }
}

void TLineAction::Execute(PatternDocument& doc)
{
    BulkWrite::updatePixels(doc, fArrPoints, fNewColor, false);
    BulkWrite::updateQPixels(doc, fArrQPoints, doc.stitch().BackGroundColor, false);
}

void TLineAction::Undo(PatternDocument& doc)
{
    BulkWrite::updatePixels(doc, fArrPoints, false);
    BulkWrite::updateQPixels(doc, fArrQPoints, false);
}

// ---------------------------------------------------------------------------------------------

TOutlineAction::TOutlineAction(const QList<TBackStitch>& arr, quint32 newColor)
    : fArr(arr), fNewColor(newColor)
{ }

void TOutlineAction::Execute(PatternDocument& doc)
{
    for (const TBackStitch& b : fArr)
        doc.backStitchesInsert(b.Index, b, false);
}

void TOutlineAction::Undo(PatternDocument& doc)
{
    // Deleting in reverse order undoes the inserts: stitches put at 7 and then 8 are removed at 8
    // and then 7, so each position means what it meant on insert.
    for (int i = int(fArr.size()) - 1; i >= 0; --i)
        doc.backStitchesDelete(fArr[i].Index, false);
}
