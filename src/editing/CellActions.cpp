/*
 * Undoable cell edits on a PatternDocument: each action stores the points it touches and the
 * colours it needs. Execute writes the new state and Undo writes the earlier one back. Every write
 * goes through writeCellContent or writeQuarterContent, which turn a content value with a nonzero
 * top byte into the document's background colour. CellRecord pairs a point with the content it
 * held before, and restoreCells and restoreQuarters replay those pairs. Quarter points lie on a
 * grid twice as fine as full cells.
 */
#include "CellActions.h"

#include "core/PatternDocument.h"

namespace {
quint32 resolve(const PatternDocument& doc, quint32 content)
{
    // For example, 0xFF000000 becomes the current BackGroundColor, while 0x00123456 is written
    // unchanged.
    return (content >> 24) != 0 ? doc.stitch().BackGroundColor : content;
}
} // namespace

void writeCellContent(PatternDocument& doc, QPoint p, quint32 content)
{
    doc.updatePixel(p.x(), p.y(), resolve(doc, content), false);
}

void writeQuarterContent(PatternDocument& doc, QPoint p, quint32 content)
{
    doc.updateQPixel(p.x(), p.y(), resolve(doc, content), false);
}

void restoreCells(PatternDocument& doc, const CellRecord& record)
{
    for (const auto& [p, content] : record)
        writeCellContent(doc, p, content);
}

void restoreQuarters(PatternDocument& doc, const CellRecord& record)
{
    for (const auto& [p, content] : record)
        writeQuarterContent(doc, p, content);
}

// ---------------------------------------------------------------------------------------------

TDrawAction::TDrawAction(TMode mode, const CellRecord& arrCross, quint32 newColor,
                         const CellRecord& arrQuarter, quint32 backColor,
                         const CellRecord& arrCrossFromQuarter)
    : fArrCross(arrCross), fArrQuarter(arrQuarter), fArrCrossFromQuarter(arrCrossFromQuarter),
      fNewColor(newColor), fBackColor(backColor), fMode(mode)
{ }

void TDrawAction::Execute(PatternDocument& doc)
{
    // The quarter-draw path runs in a fixed order: full crosses are cleared to background,
    // quarters get the new colour, merged crosses are painted, and only then are their quarters
    // cleared.
    if (fMode == modQDraw) {
        for (const auto& [p, previous] : fArrCross)
            writeCellContent(doc, p, fBackColor);
        for (const auto& [p, previous] : fArrQuarter)
            writeQuarterContent(doc, p, fNewColor);
        for (const auto& [p, previous] : fArrCrossFromQuarter)
            writeCellContent(doc, p, fNewColor);
        // Quarters that merged into a full cross were emptied when the cross was made.
        for (const auto& [p, previous] : fArrCrossFromQuarter) {
            for (int i = 0; i < 4; ++i)
                writeQuarterContent(doc, QPoint(2 * p.x() + i % 2, 2 * p.y() + i / 2), fBackColor);
        }
    } else {
        // When not drawing quarters, crosses take the new colour and the recorded quarters under
        // them are cleared to background.
        for (const auto& [p, previous] : fArrCross)
            writeCellContent(doc, p, fNewColor);
        for (const auto& [p, previous] : fArrQuarter)
            writeQuarterContent(doc, p, fBackColor);
    }
}

void TDrawAction::Undo(PatternDocument& doc)
{
    // The records are replayed in the reverse order of Execute's groups, so the cells Execute
    // touched last are restored first.
    if (fMode == modQDraw) {
        restoreCells(doc, fArrCrossFromQuarter);
        restoreQuarters(doc, fArrQuarter);
        restoreCells(doc, fArrCross);
    } else {
        restoreCells(doc, fArrCross);
        restoreQuarters(doc, fArrQuarter);
    }
}

// ---------------------------------------------------------------------------------------------

TFillAction::TFillAction(const QList<QPoint>& arr, quint32 oldColor, quint32 newColor,
                         const CellRecord& quarterArray, quint32 backColor)
    : fArr(arr), fNewColor(newColor), fOldColor(oldColor), fBackColor(backColor), fQuarterArray(quarterArray)
{ }

void TFillAction::Execute(PatternDocument& doc)
{
    for (const QPoint& p : fArr)
        writeCellContent(doc, p, fNewColor);
    for (const auto& [p, previous] : fQuarterArray)
        writeQuarterContent(doc, p, fBackColor);
}

void TFillAction::Undo(PatternDocument& doc)
{
    // Every filled cell returns to the single fOldColor, while the quarters cleared by the fill
    // get their individual recorded contents back.
    for (const QPoint& p : fArr)
        writeCellContent(doc, p, fOldColor);
    restoreQuarters(doc, fQuarterArray);
}

// ---------------------------------------------------------------------------------------------

TReplaceColorAction::TReplaceColorAction(const QList<QPoint>& arr, const QList<TBackStitch>& arrBack,
                                         quint32 oldColor, quint32 newColor)
    : fArr(arr), fArrBack(arrBack), fNewColor(newColor), fOldColor(oldColor)
{ }

// Execute and Undo share this body and differ only in the colour; backstitches are recoloured by
// their stored index.
void TReplaceColorAction::apply(PatternDocument& doc, quint32 color)
{
    for (const QPoint& p : fArr)
        writeCellContent(doc, p, color);
    for (const TBackStitch& b : fArrBack)
        doc.backStitchesRecolor(b.Index, color, false);
}

void TReplaceColorAction::Execute(PatternDocument& doc) { apply(doc, fNewColor); }
void TReplaceColorAction::Undo(PatternDocument& doc) { apply(doc, fOldColor); }

// ---------------------------------------------------------------------------------------------

TChangeBackgroundAction::TChangeBackgroundAction(const QList<QPoint>& arr, const QList<QPoint>& arrQuarter,
                                                 quint32 oldColor, quint32 newColor)
    : fArr(arr), fArrQuarter(arrQuarter), fNewColor(newColor), fOldColor(oldColor)
{ }

// The rasters are written directly instead of through updatePixel, and the background colour
// changes along with them.
void TChangeBackgroundAction::apply(PatternDocument& doc, quint32 color)
{
    // Empty before and after: the raw values are written directly and no count changes.
    auto write = [color](QImage& raster, const QList<QPoint>& points) {
        for (const QPoint& p : points) {
            // Points outside a raster are skipped, so a stale point cannot write past the image.
            if (p.x() >= 0 && p.y() >= 0 && p.x() < raster.width() && p.y() < raster.height())
                reinterpret_cast<TColor32*>(raster.scanLine(p.y()))[p.x()] = color;
        }
    };
    write(doc.CrossCells, fArr);
    write(doc.QuarterCells, fArrQuarter);
    // Set after the rasters, so later writes that resolve content to the background use the new
    // colour.
    doc.stitch().BackGroundColor = color;
}

void TChangeBackgroundAction::Execute(PatternDocument& doc) { apply(doc, fNewColor); }
void TChangeBackgroundAction::Undo(PatternDocument& doc) { apply(doc, fOldColor); }
