/*
 * Inserts or removes whole columns or rows, and changes the design's size, as undoable actions,
 * and provides the functions that check and record them. Both actions build every new raster and
 * list first and turn a memory shortage into a QuillError that names the size. The document
 * changes only once nothing can fail. Stitch points are grid points, two per cell side, so a band
 * of n cells moves points by 2n and changes the quarter raster by 2n. The recording functions
 * check the limits, run Execute, record the action and refresh the document.
 */
#include "DimensionActions.h"

#include "DesignLimits.h"
#include "TActions.h"
#include "core/LargeMemory.h"
#include "core/PatternDocument.h"
#include "core/QuillError.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// A raster of w x h pixels, not yet initialised; throws (naming the design size) when memory is
// short. An empty size gives a null image.
QImage newRaster(PatternDocument& doc, int width, int height, QSize designSize)
{
    // A zero or negative side, such as the strip of a size change that grows that side, gives a
    // null image, which copyBlock then skips.
    if (width <= 0 || height <= 0)
        return QImage();
    QImage image = newLargeImage(width, height, QImage::Format_ARGB32);
    // newLargeImage reports a shortage as a null image. Here it becomes an exception, and the
    // callers allocate every raster this way before they change the document.
    if (image.isNull())
        throw QuillError(doc.stitch()
                             .translate(QStringLiteral("There is not enough memory for a "
                                                       "design of %1 x %2 cells."))
                             .arg(designSize.width())
                             .arg(designSize.height()));
    return image;
}

TColor32* row(QImage& image, int y) { return reinterpret_cast<TColor32*>(image.scanLine(y)); }
const TColor32* row(const QImage& image, int y)
{
    return reinterpret_cast<const TColor32*>(image.constScanLine(y));
}

// Copies the `size` pixels at `from` of `src` to `to` of `dst`, a row at a time.
void copyBlock(const QImage& src, QPoint from, QImage& dst, QPoint to, QSize size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    // No bounds are checked, so callers keep both rectangles inside their images. A zero or
    // negative size copies nothing.
    const size_t bytes = size_t(size.width()) * sizeof(TColor32);
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(row(dst, to.y() + y) + to.x(), row(src, from.y() + y) + from.x(), bytes);
}

// `src` with `n` columns of `bg` inserted before column `at` (insert), or with the columns
// at .. at + n - 1 left out, written into `dst` (already of the resulting size).
void spliceColumns(const QImage& src, QImage& dst, int at, int n, bool insert, TColor32 bg)
{
    const int h = src.height();
    // tail counts the source columns after the band. Inserting 3 at column 2 of a 5-wide raster
    // copies columns 0-1, moves 2-4 to 5-7 and fills 2-4 with bg. Removing 2 at column 1 copies
    // column 0 and moves columns 3-4 to 1-2.
    const int tail = insert ? src.width() - at : src.width() - at - n;
    copyBlock(src, QPoint(0, 0), dst, QPoint(0, 0), QSize(at, h));
    if (insert) {
        copyBlock(src, QPoint(at, 0), dst, QPoint(at + n, 0), QSize(tail, h));
        for (int y = 0; y < h; ++y)
            std::fill_n(row(dst, y) + at, n, bg);
    } else {
        copyBlock(src, QPoint(at + n, 0), dst, QPoint(at, 0), QSize(tail, h));
    }
}

void spliceRows(const QImage& src, QImage& dst, int at, int n, bool insert, TColor32 bg)
{
    const int w = src.width();
    // Works like spliceColumns but on rows, and an insertion fills the whole rows at .. at + n - 1
    // with bg.
    const int tail = insert ? src.height() - at : src.height() - at - n;
    copyBlock(src, QPoint(0, 0), dst, QPoint(0, 0), QSize(w, at));
    if (insert) {
        copyBlock(src, QPoint(0, at), dst, QPoint(0, at + n), QSize(w, tail));
        for (int y = at; y < at + n; ++y)
            std::fill_n(row(dst, y), w, bg);
    } else {
        copyBlock(src, QPoint(0, at + n), dst, QPoint(0, at), QSize(w, tail));
    }
}

// The coordinate of a point along the insertion's axis.
int& axis(QPoint& p, TInsertType type) { return type == itColumn ? p.rx() : p.ry(); }

int rhodeLow(const TRhode& r, TInsertType type)
{
    // Takes the smallest coordinate along the axis over both ends of every stitch. With no
    // stitches it stays at the int maximum, which apply never uses because it skips empty Rhodes
    // stitches.
    int low = std::numeric_limits<int>::max();
    for (const TBackStitch& s : r.stitches) {
        QPoint a = s.FromPoint, b = s.ToPoint;
        low = std::min({low, axis(a, type), axis(b, type)});
    }
    return low;
}

// Grid points run from 0 to twice the side. For a new width of 4 cells gridWidth is 8: a point at
// x = 8 lies on the new edge and stays, while x = 9 is beyond.
bool beyond(QPoint p, int gridWidth, int gridHeight) { return p.x() > gridWidth || p.y() > gridHeight; }

bool rhodeBeyond(const TRhode& r, int gridWidth, int gridHeight)
{
    // One point beyond is enough to drop the whole Rhodes stitch.
    for (const TBackStitch& s : r.stitches)
        if (beyond(s.FromPoint, gridWidth, gridHeight) || beyond(s.ToPoint, gridWidth, gridHeight))
            return true;
    return false;
}

// `current` with the removed entries put back at their positions: `removed` and `positions` in
// order of removal (descending position), so inserting them from the last to the first puts
// every one at a valid place. One pass instead of an insertion each.
template <typename T, typename Take>
void mergeBack(std::vector<T>& out, std::vector<T>& current, qsizetype removedCount,
               const QList<qint32>& positions, Take takeRemoved)
{
    // Example: current [A, B, C] after Y was removed at 1 and X at 4, so positions are [4, 1]. j
    // starts at Y. A goes out first; then out.size() is 1, so Y follows; then B and C; at size 4,
    // X comes last, giving [A, Y, B, C, X].
    out.reserve(current.size() + size_t(removedCount));
    size_t i = 0;
    qsizetype j = removedCount - 1; // the next removed entry in ascending position
    while (i < current.size() || j >= 0) {
        // A removed entry goes out once the output has reached its position, or once the current
        // entries are used up.
        if (j >= 0 && (positions[j] <= qint32(out.size()) || i >= current.size())) {
            out.push_back(takeRemoved(j));
            --j;
        } else {
            out.push_back(std::move(current[i++]));
        }
    }
}

template <typename T>
QList<T> mergeBackList(const QList<T>& current, const QList<T>& removed, const QList<qint32>& positions)
{
    // Copies into vectors so the shared merge can run, leaving the lists passed in unchanged.
    std::vector<T> cur(current.cbegin(), current.cend()), out;
    mergeBack(out, cur, removed.size(), positions, [&](qsizetype j) { return removed[j]; });
    return QList<T>(out.cbegin(), out.cend());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Insertion

void TInsertAction::Execute(PatternDocument& doc) { apply(doc, true); }

// Undo removes the same band: apply with insert false works with the negative count.
void TInsertAction::Undo(PatternDocument& doc) { apply(doc, false); }

void TInsertAction::apply(PatternDocument& doc, bool insert)
{
    const int w = doc.width(), h = doc.height();
    // n is the signed change of width or height. On undo, the band at .. at + fCount - 1 is cut
    // out again.
    const int n = insert ? fCount : -fCount;
    const bool columns = fInsertType == itColumn;
    const QSize size(columns ? w + n : w, columns ? h : h + n);
    const int at = fPosition;
    // A position outside 0 .. side, or a result with no cells, leaves the design unchanged and
    // raises no error.
    if (at < 0 || size.width() < 1 || size.height() < 1 || at > (columns ? w : h))
        return;
    QImage cross = newRaster(doc, size.width(), size.height(), size);
    QImage quarters = newRaster(doc, 2 * size.width(), 2 * size.height(), size);
    QList<TBackStitch> back;
    QList<TFrenchKnot> knots;
    try {
        back = doc.DesignBackStitches;
        knots = doc.DesignFrenchKnots;
        // The copies share their data with the design's lists. detach forces the deep copy here,
        // where a bad_alloc can still be caught and reported, instead of at the first write below.
        back.detach();
        knots.detach();
    } catch (const std::bad_alloc&) {
        throw QuillError(doc.stitch()
                             .translate(QStringLiteral("There is not enough memory for a "
                                                       "design of %1 x %2 cells."))
                             .arg(size.width())
                             .arg(size.height()));
    }

    // From here on nothing allocates: the design changes as a whole or not at all.
    const TColor32 bg = doc.stitch().BackGroundColor;
    if (columns) {
        // Quarter positions and counts are doubled, because each cell holds two quarters each way.
        spliceColumns(doc.CrossCells, cross, at, fCount, insert, bg);
        spliceColumns(doc.QuarterCells, quarters, 2 * at, 2 * fCount, insert, bg);
    } else {
        spliceRows(doc.CrossCells, cross, at, fCount, insert, bg);
        spliceRows(doc.QuarterCells, quarters, 2 * at, 2 * fCount, insert, bg);
    }
    doc.CrossCells = std::move(cross);
    doc.QuarterCells = std::move(quarters);

    // Points beyond the insertion line move; on the way back the same points return, as the
    // inserted band holds none once the later actions are undone.
    const int line = 2 * at, shift = 2 * n;
    auto move = [&](QPoint& p) {
        int& v = axis(p, fInsertType);
        if (v > line)
            v += shift;
    };
    for (TBackStitch& b : back) {
        move(b.FromPoint);
        move(b.ToPoint);
    }
    for (TFrenchKnot& k : knots)
        move(k.Center);
    // A Rhodes stitch moves whole when it lies on or beyond the line, so it keeps its shape.
    const int rhodeFrom = insert ? line : line + 2 * fCount;
    // On undo, the test starts at the far line of the band, where the Rhodes stitches moved by the
    // insertion now begin. In the example above, one starting at 6 moved to 10, and undo moves
    // those starting from 10 back by 4.
    for (auto& r : doc.DesignRhodes) {
        // An empty Rhodes stitch has no position and is skipped.
        if (r->stitches.isEmpty() || rhodeLow(*r, fInsertType) < rhodeFrom)
            continue;
        for (TBackStitch& s : r->stitches) {
            axis(s.FromPoint, fInsertType) += shift;
            axis(s.ToPoint, fInsertType) += shift;
        }
    }
    doc.DesignBackStitches = std::move(back);
    doc.DesignFrenchKnots = std::move(knots);
    // A back stitch across the line changes its length, so the counts are made anew.
    doc.CalcColorUsage();
}

// ---------------------------------------------------------------------------------------------
// Size change

void TChangeDimensionsAction::Execute(PatternDocument& doc)
{
    const int w = doc.width(), h = doc.height();
    const int nw = fNewWidth, nh = fNewHeight;
    // keepW x keepH is the part present both before and after the change: 10 x 8 to 6 x 5 keeps 6
    // x 5.
    const int keepW = std::min(w, nw), keepH = std::min(h, nh);
    const QSize size(nw, nh);

    // Everything that needs memory first, so that a failure leaves the design as it was.
    QImage cross = newRaster(doc, nw, nh, size);
    QImage quarters = newRaster(doc, 2 * nw, 2 * nh, size);
    // The cut-off strips are kept for undo. right takes columns nw .. w - 1 at full height, and
    // bottom takes the kept columns below row nh. For 10 x 8 to 6 x 5 they are 4 x 8 and 6 x 3. A
    // side that grows gives a null strip.
    QImage right = newRaster(doc, w - nw, h, size);
    QImage rightQ = newRaster(doc, 2 * (w - nw), 2 * h, size);
    QImage bottom = newRaster(doc, keepW, h - nh, size);
    QImage bottomQ = newRaster(doc, 2 * keepW, 2 * (h - nh), size);
    QList<TBackStitch> keptBack, droppedBack;
    QList<TFrenchKnot> keptKnots, droppedKnots;
    QList<qint32> backPositions, knotPositions, rhodePositions;
    std::vector<std::unique_ptr<TRhode>> droppedRhodes;
    std::vector<bool> rhodeDropped;
    try {
        // gw and gh are the last grid points of the new size.
        const int gw = 2 * nw, gh = 2 * nh;
        const auto& back = doc.DesignBackStitches;
        // Dropped entries are gathered from the last to the first with their positions, which is
        // the order Undo's merge expects.
        for (qsizetype i = back.size() - 1; i >= 0; --i) {
            if (beyond(back[i].FromPoint, gw, gh) || beyond(back[i].ToPoint, gw, gh)) {
                droppedBack.append(back[i]);
                backPositions.append(qint32(i));
            }
        }
        // The kept lists are built forward, so they keep the design's order.
        keptBack.reserve(back.size() - droppedBack.size());
        for (const TBackStitch& b : back)
            if (!beyond(b.FromPoint, gw, gh) && !beyond(b.ToPoint, gw, gh))
                keptBack.append(b);
        const auto& knots = doc.DesignFrenchKnots;
        for (qsizetype i = knots.size() - 1; i >= 0; --i) {
            if (beyond(knots[i].Center, gw, gh)) {
                droppedKnots.append(knots[i]);
                knotPositions.append(qint32(i));
            }
        }
        for (const TFrenchKnot& k : knots)
            if (!beyond(k.Center, gw, gh))
                keptKnots.append(k);
        // rhodeDropped marks by index which Rhodes stitches go, so they can be taken out after the
        // try without allocating.
        rhodeDropped.assign(doc.DesignRhodes.size(), false);
        for (qsizetype i = qsizetype(doc.DesignRhodes.size()) - 1; i >= 0; --i) {
            const TRhode& r = *doc.DesignRhodes[size_t(i)];
            if (rhodeBeyond(r, gw, gh)) {
                droppedRhodes.push_back(r.Clone());
                rhodePositions.append(qint32(i));
                rhodeDropped[size_t(i)] = true;
            }
        }
    } catch (const std::bad_alloc&) {
        throw QuillError(doc.stitch()
                             .translate(QStringLiteral("There is not enough memory for a "
                                                       "design of %1 x %2 cells."))
                             .arg(nw)
                             .arg(nh));
    }

    // The cut-off strips, then the kept part into the new rasters.
    copyBlock(doc.CrossCells, QPoint(nw, 0), right, QPoint(), right.size());
    copyBlock(doc.QuarterCells, QPoint(2 * nw, 0), rightQ, QPoint(), rightQ.size());
    copyBlock(doc.CrossCells, QPoint(0, nh), bottom, QPoint(), bottom.size());
    copyBlock(doc.QuarterCells, QPoint(0, 2 * nh), bottomQ, QPoint(), bottomQ.size());
    // New area, when the design grows, takes the background stored in the action, so every redo
    // fills it the same way.
    cross.fill(fBackGroundColor);
    quarters.fill(fBackGroundColor);
    copyBlock(doc.CrossCells, QPoint(), cross, QPoint(), QSize(keepW, keepH));
    copyBlock(doc.QuarterCells, QPoint(), quarters, QPoint(), QSize(2 * keepW, 2 * keepH));
    doc.CrossCells = std::move(cross);
    doc.QuarterCells = std::move(quarters);
    fRightCells = std::move(right);
    fRightQuarters = std::move(rightQ);
    fBottomCells = std::move(bottom);
    fBottomQuarters = std::move(bottomQ);

    doc.DesignBackStitches = std::move(keptBack);
    doc.DesignFrenchKnots = std::move(keptKnots);
    {
        // Moves the kept Rhodes stitches forward in their order. The objects of the dropped ones
        // are discarded here, while their clones stay in fArrRhodes.
        auto& rhodes = doc.DesignRhodes;
        size_t out = 0;
        for (size_t i = 0; i < rhodes.size(); ++i)
            if (!rhodeDropped[i])
                rhodes[out++] = std::move(rhodes[i]);
        rhodes.resize(out);
    }
    fArrBack = std::move(droppedBack);
    fArrKnots = std::move(droppedKnots);
    fArrRhodes = std::move(droppedRhodes);
    fBackPositions = std::move(backPositions);
    fKnotPositions = std::move(knotPositions);
    fRhodePositions = std::move(rhodePositions);
    // The counts are made anew, because cells and stitches were dropped.
    doc.CalcColorUsage();
}

void TChangeDimensionsAction::Undo(PatternDocument& doc)
{
    // w x h is the current size, after the change; ow x oh is the size to return to.
    const int w = doc.width(), h = doc.height();
    const int ow = fOldWidth, oh = fOldHeight;
    const QSize size(ow, oh);
    QImage cross = newRaster(doc, ow, oh, size);
    QImage quarters = newRaster(doc, 2 * ow, 2 * oh, size);
    QList<TBackStitch> back;
    QList<TFrenchKnot> knots;
    std::vector<std::unique_ptr<TRhode>> rhodes;
    try {
        back = mergeBackList(doc.DesignBackStitches, fArrBack, fBackPositions);
        knots = mergeBackList(doc.DesignFrenchKnots, fArrKnots, fKnotPositions);
        // The removed Rhodes stitches come back as new copies; the design's own objects take
        // the empty places in their order once nothing can fail any more.
        std::vector<std::unique_ptr<TRhode>> copies;
        copies.reserve(fArrRhodes.size());
        for (const auto& r : fArrRhodes)
            copies.push_back(r->Clone());
        // places holds one empty pointer per current Rhodes stitch, so the merge yields the old
        // order, with gaps where the design's own objects go.
        std::vector<std::unique_ptr<TRhode>> places(doc.DesignRhodes.size());
        mergeBack(rhodes, places, qsizetype(copies.size()), fRhodePositions,
                  [&](qsizetype j) { return std::move(copies[size_t(j)]); });
    } catch (const std::bad_alloc&) {
        throw QuillError(doc.stitch()
                             .translate(QStringLiteral("There is not enough memory for a "
                                                       "design of %1 x %2 cells."))
                             .arg(ow)
                             .arg(oh));
    }

    cross.fill(fBackGroundColor);
    quarters.fill(fBackGroundColor);
    const int keepW = std::min(w, ow), keepH = std::min(h, oh);
    copyBlock(doc.CrossCells, QPoint(), cross, QPoint(), QSize(keepW, keepH));
    copyBlock(doc.QuarterCells, QPoint(), quarters, QPoint(), QSize(2 * keepW, 2 * keepH));
    // The strips go back where they were cut. For 10 x 8 to 6 x 5, the right strip lands at (6, 0)
    // and the bottom strip at (0, 5), which together fill the old 10 x 8.
    copyBlock(fRightCells, QPoint(), cross, QPoint(w, 0), fRightCells.size());
    copyBlock(fRightQuarters, QPoint(), quarters, QPoint(2 * w, 0), fRightQuarters.size());
    copyBlock(fBottomCells, QPoint(), cross, QPoint(0, h), fBottomCells.size());
    copyBlock(fBottomQuarters, QPoint(), quarters, QPoint(0, 2 * h), fBottomQuarters.size());
    doc.CrossCells = std::move(cross);
    doc.QuarterCells = std::move(quarters);
    // Each gap left by the merge takes the next of the design's own Rhodes stitches, in order.
    size_t next = 0;
    for (auto& r : rhodes)
        if (!r)
            r = std::move(doc.DesignRhodes[next++]);
    doc.DesignRhodes = std::move(rhodes);
    doc.DesignBackStitches = std::move(back);
    doc.DesignFrenchKnots = std::move(knots);

    // The next Execute cuts the same content off again.
    fRightCells = fRightQuarters = fBottomCells = fBottomQuarters = QImage();
    fArrBack.clear();
    fArrKnots.clear();
    fArrRhodes.clear();
    fBackPositions.clear();
    fKnotPositions.clear();
    fRhodePositions.clear();
    doc.CalcColorUsage();
}

// ---------------------------------------------------------------------------------------------
// Recording

namespace {
// A negative value asks the system for its free memory, while a known figure is passed through
// unchanged.
qint64 freeMemory(qint64 available) { return available >= 0 ? available : DesignLimits::availableMemory(); }
} // namespace

void actionInsert(PatternDocument& doc, TActions& history, int position, TInsertType type, int count,
                  qint64 available)
{
    const bool columns = type == itColumn;
    // An invalid request records nothing and raises no error.
    if (count < 1 || position < 0 || position > (columns ? doc.width() : doc.height()))
        return;
    const qint64 w = doc.width() + (columns ? qint64(count) : 0);
    const qint64 h = doc.height() + (columns ? 0 : qint64(count));
    // An insertion keeps no strips for undo, so no extra bytes are counted.
    const QString problem = DesignLimits::sizeProblem(doc.stitch(), w, h, 0, freeMemory(available));
    if (!problem.isEmpty())
        throw QuillError(problem);
    auto action = std::make_unique<TInsertAction>(position, type, count);
    // The batch object lives until the function returns, spanning Execute, record and refreshAll.
    PatternDocument::NotifyBatch batch(doc);
    // Execute runs before the action is recorded, so a QuillError thrown on a memory shortage
    // leaves the history unchanged.
    action->Execute(doc);
    history.record(std::move(action));
    doc.refreshAll();
}

QString changeDimensionsProblem(PatternDocument& doc, int newWidth, int newHeight, qint64 available)
{
    const int w = doc.width(), h = doc.height();
    // The cut-off strips are kept for the undo, beside the new rasters.
    const qint64 cutOff = DesignLimits::rasterBytes(w, h)
        - DesignLimits::rasterBytes(std::min(w, newWidth), std::min(h, newHeight));
    // cutOff is the bytes of the old design minus those of the kept part, which is the size of the
    // strips. 10 x 8 to 12 x 5 keeps 10 x 5, so 20 x 80 - 20 x 50 = 600 bytes, the 10 x 3 bottom
    // strip. A size that only grows gives 0.
    return DesignLimits::sizeProblem(doc.stitch(), newWidth, newHeight, std::max<qint64>(0, cutOff),
                                     freeMemory(available));
}

void actionChangeDimensions(PatternDocument& doc, TActions& history, int newWidth, int newHeight,
                            qint64 available)
{
    const int w = doc.width(), h = doc.height();
    // An unchanged size records nothing.
    if (newWidth == w && newHeight == h)
        return;
    const QString problem = changeDimensionsProblem(doc, newWidth, newHeight, available);
    if (!problem.isEmpty())
        throw QuillError(problem);
    // The background in force now is handed to the action along with both sizes.
    auto action = std::make_unique<TChangeDimensionsAction>(w, h, newWidth, newHeight,
                                                            doc.stitch().BackGroundColor);
    PatternDocument::NotifyBatch batch(doc);
    action->Execute(doc);
    history.record(std::move(action));
    doc.refreshAll();
}
