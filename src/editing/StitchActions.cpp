/*
 * Executes and undoes the single-stitch actions and the eraser action against the design's lists.
 * Each insert and delete uses the position stored with the stitch, so the actions must replay in
 * history order for those positions to match the lists.
 */
#include "StitchActions.h"

#include "CellActions.h"
#include "core/PatternDocument.h"

void TDrawBackStitchAction::Execute(PatternDocument& doc)
{
    doc.backStitchesInsert(fBackStitch.Index, fBackStitch, true);
}

void TDrawBackStitchAction::Undo(PatternDocument& doc) { doc.backStitchesDelete(fBackStitch.Index, true); }

void TDrawFrenchKnotAction::Execute(PatternDocument& doc)
{
    doc.frenchKnotInsert(fFrenchKnot.Index, fFrenchKnot, true);
}

void TDrawFrenchKnotAction::Undo(PatternDocument& doc) { doc.frenchKnotDelete(fFrenchKnot.Index, true); }

void TDrawRhodeAction::Execute(PatternDocument& doc)
{
    // The design receives a fresh clone on every redo, and the action keeps its own copy for the
    // next one.
    auto copy = fRhode->Clone();
    doc.RhodeInsert(fRhode->index, std::move(copy), true);
}

void TDrawRhodeAction::Undo(PatternDocument& doc) { doc.RhodeDelete(fRhode->index, true); }

// ---------------------------------------------------------------------------------------------

TEraseAction::TEraseAction(const CellRecord& crossArray, const CellRecord& quarterArray,
                           const QList<TBackStitch>& backArray,
                           const std::vector<std::unique_ptr<TRhode>>& rhodeArray,
                           const QList<TFrenchKnot>& frenchKnotArray, quint32 color)
    : fCrossArray(crossArray), fQuarterArray(quarterArray), fBackArray(backArray),
      fFrenchKnotArray(frenchKnotArray), fColor(color)
{
    for (const auto& r : rhodeArray) {
        auto copy = r->Clone();
        // The index is copied explicitly after Clone; the caller's vector keeps ownership of its
        // stitches, so the action holds its own copies.
        copy->index = r->index;
        fRhodeArray.push_back(std::move(copy));
    }
}

void TEraseAction::Execute(PatternDocument& doc)
{
    // The stored previous contents are unused here: every recorded cell and quarter gets fColor.
    for (const auto& [p, previous] : fCrossArray)
        writeCellContent(doc, p, fColor);
    for (const auto& [p, previous] : fQuarterArray)
        writeQuarterContent(doc, p, fColor);
    for (const TBackStitch& b : fBackArray)
        doc.backStitchesDelete(b.Index, false);
    for (const auto& r : fRhodeArray)
        doc.RhodeDelete(r->index, false);
    for (const TFrenchKnot& k : fFrenchKnotArray)
        doc.frenchKnotDelete(k.Index, false);
}

void TEraseAction::Undo(PatternDocument& doc)
{
    restoreCells(doc, fCrossArray);
    restoreQuarters(doc, fQuarterArray);
    // Reinserting in reverse order rebuilds each list step by step. Two stitches that were both
    // removed at position 2 go back at 2 with the later one first, then the earlier one in front
    // of it, which restores their original order.
    for (auto it = fBackArray.crbegin(); it != fBackArray.crend(); ++it)
        doc.backStitchesInsert(it->Index, *it, false);
    for (auto it = fRhodeArray.crbegin(); it != fRhodeArray.crend(); ++it) {
        auto copy = (*it)->Clone();
        doc.RhodeInsert((*it)->index, std::move(copy), false);
    }
    for (auto it = fFrenchKnotArray.crbegin(); it != fFrenchKnotArray.crend(); ++it)
        doc.frenchKnotInsert(it->Index, *it, false);
}
