#pragma once
// "Clean up isolated stitches" in the editor, as one undoable action: every full cross that
// fewer than `level` of its 8 neighbours share takes a colour of its neighbours (the nearest
// to its own thread, then the one more neighbours hold), on the whole design or inside a
// rectangle. Quarters, back stitches, French knots and Rhodes stitches are never touched, and
// a cell that a back stitch runs along or through keeps its colour: the outline drawn over it
// makes it part of a detail. The cells change through updatePixel, so the counts stay exact.

#include "editing/TActions.h"
#include "editing/TUndoAction.h"

#include "core/StitchTypes.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <memory>
#include <vector>

class PatternDocument;

// Per cell of the design, one byte: non-zero where a back stitch touches the cell's square
// (its sides included).
std::vector<unsigned char> cellsTouchedByBackStitches(const PatternDocument& doc);

class TCleanUpAction : public TUndoAction
{
public:
    struct Change
    {
        QPoint cell;
        ColorKey before = 0;
        ColorKey after = 0;
        bool operator==(const Change&) const = default;
    };

    // Works out the cleanup of `doc` at `level` (1..4) inside `area` (the whole design when
    // empty) without applying it; Execute applies it. Null when no cell would change.
    static std::unique_ptr<TCleanUpAction> prepare(const PatternDocument& doc, int level,
                                                   const QRect& area = {});

    void Undo(PatternDocument& doc) override;
    void Execute(PatternDocument& doc) override;
    QString name() const override { return QStringLiteral("Clean up"); }

    // The cells that change, row by row, each with its colour before and after.
    QList<Change> fChanges;
};

// Records and carries out a cleanup; returns the number of cells changed (0: nothing recorded).
inline int cleanUpIsolatedStitches(PatternDocument& doc, TActions& history, int level, const QRect& area = {})
{
    auto action = TCleanUpAction::prepare(doc, level, area);
    if (!action)
        return 0;
    const int changed = int(action->fChanges.size());
    history.recordAndExecute(std::move(action));
    return changed;
}
