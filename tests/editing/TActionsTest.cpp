// The undo history: positions and button states, one action per gesture, and every action
// class restoring exactly the design before it (undo) and after it (redo), counts included.
#include "editing/TActions.h"
#include "support/SmallDesign.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

struct History : ::testing::Test
{
    SmallDesign d{6, 4};
    PatternDocument& doc = d.doc;
    // Members initialise in declaration order, so d and doc are ready before the history is bound
    // to doc.
    TActions history{doc};
    // Filled only by the buttonsChanged signal, so the tests check what the history announced
    // rather than what it reports when asked.
    bool canUndo = false, canRedo = false;

    void SetUp() override
    {
        // The connection is made in SetUp, after construction, so only signals sent by the tests'
        // own actions are caught.
        QObject::connect(&history, &TActions::buttonsChanged, [this](bool u, bool r) {
            canUndo = u;
            canRedo = r;
        });
    }

    // A stroke of the draw tool over cells, recorded as the tool records it.
    void stroke(QList<QPoint> cells, ColorKey colour)
    {
        // cross collects each cell's contents before it is painted; quarters and none stay empty
        // because the stroke only paints whole cells.
        CellRecord cross, quarters, none;
        for (QPoint p : cells) {
            const TColor32 raw = doc.CrossCells.pixel(p);
            // A background cell is recorded as its raw pixel, and a thread cell as its colour key.
            cross.record(p, raw == d.bg() ? raw : pixelToKey(raw));
            doc.updatePixel(p.x(), p.y(), colour, true);
        }
        // One actionDraw call after every cell is painted makes the whole stroke a single history
        // entry.
        history.actionDraw(modDraw, cross, colour, quarters, d.bg(), none);
    }

    // Fails with whatever text checkInvariant returns when it is not an empty QString.
    void expectConsistent() { EXPECT_EQ(doc.checkInvariant(), QString()); }
};

TEST_F(History, ButtonStatesAndTheRedoTail)
{
    EXPECT_FALSE(history.canUndo());
    stroke({{0, 0}, {1, 0}, {2, 0}}, kRed);
    EXPECT_TRUE(canUndo);
    EXPECT_FALSE(canRedo);
    stroke({{0, 1}}, kGreen);
    history.Undo();
    EXPECT_TRUE(canUndo);
    EXPECT_TRUE(canRedo);
    history.Undo();
    EXPECT_FALSE(canUndo);
    history.Redo();
    history.Redo();
    EXPECT_FALSE(canRedo);
    // position is the zero-based index of the last applied action: both actions redone gives 1.
    EXPECT_EQ(history.position(), 1);

    // A new stroke after an undo discards the redo tail.
    history.Undo();
    // Position is 0 here, so the new stroke replaces the undone action: count stays 2, not 3.
    stroke({{5, 3}}, kBlue);
    EXPECT_FALSE(canRedo);
    EXPECT_EQ(history.count(), 2);
    history.Redo(); // nothing to redo: no change
    EXPECT_EQ(history.position(), 1);
    expectConsistent();
}

TEST_F(History, OneUndoTakesBackAWholeStroke)
{
    const QJsonObject before = snapshot(doc);
    // The stroke visits (1,0) twice, so undo restores the design only if the contents from the
    // first visit are the ones kept.
    stroke({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 0}}, kRed);
    expectUndoRedo(history, doc, before);
}

TEST_F(History, EveryReplayMarksTheDesignUnsaved)
{
    stroke({{0, 0}}, kRed);
    // The saved flag is set again before each replay, so undo and redo are checked separately.
    d.stitch.setFileSaved(true); // saved
    history.Undo();
    EXPECT_FALSE(d.stitch.fileSaved());
    d.stitch.setFileSaved(true);
    history.Redo();
    EXPECT_FALSE(d.stitch.fileSaved());
}

// Undo and redo refresh the observers with one design reset: no separate stitch, count or
// colour-list notice, whatever the action changed.
TEST_F(History, ReplayResetsTheDesignOnce)
{
    doc.setAllColorsView(false);
    stroke({{0, 0}, {1, 0}, {2, 0}}, kRed);
    stroke({{0, 1}, {1, 1}}, kGreen);
    // As in every test, the document is changed first and the history then records the change
    // already made.
    doc.backStitchesAdd({QPoint(0, 0), QPoint(2, 0), kBlue, 0}, true);
    history.actionDrawBackStitch({QPoint(0, 0), QPoint(2, 0), kBlue, 0});
    const char* steps[] = {"undo stitch", "undo green", "undo red", "redo red", "redo green", "redo stitch"};
    // Steps 0 to 2 undo the three actions newest first, and steps 3 to 5 redo them in the original
    // order.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(steps[i]);
        // The spies are made inside the loop, so each step counts only its own signals.
        QSignalSpy list(&doc, &PatternDocument::colorListChanged);
        QSignalSpy usage(&doc, &PatternDocument::colorUsageChanged);
        QSignalSpy stitches(&doc, &PatternDocument::stitchesChanged);
        QSignalSpy reset(&doc, &PatternDocument::designReset);
        if (i < 3)
            history.Undo();
        else
            history.Redo();
        EXPECT_EQ(reset.count(), 1);
        EXPECT_EQ(list.count(), 0);
        EXPECT_EQ(usage.count(), 0);
        EXPECT_EQ(stitches.count(), 0);
        expectConsistent();
    }
}

TEST_F(History, EraseRestoresStitchesAtTheirPlaces)
{
    doc.backStitchesAdd({QPoint(0, 0), QPoint(2, 0), kRed, 0}, true);
    doc.backStitchesAdd({QPoint(0, 2), QPoint(4, 2), kGreen, 1}, true);
    doc.backStitchesAdd({QPoint(1, 1), QPoint(3, 3), kBlue, 2}, true);
    doc.frenchKnotAdd({QPoint(2, 2), kBlue, 0}, true);
    doc.frenchKnotAdd({QPoint(4, 4), kRed, 1}, true);
    doc.updatePixel(3, 3, kWhite, true);
    const QJsonObject before = snapshot(doc);

    // The eraser removes back stitch 1, then (shifted) back stitch 0, knot 1, and a cell.
    QList<TBackStitch> removed;
    // Each removed stitch carries the index it had when removed: b1 at 1, then b0 at 0 of the
    // shortened list. Undo must put them back so the order in before returns.
    TBackStitch b1 = doc.DesignBackStitches.at(1);
    b1.Index = 1;
    removed << b1;
    doc.backStitchesDelete(1, true);
    TBackStitch b0 = doc.DesignBackStitches.at(0);
    b0.Index = 0;
    removed << b0;
    doc.backStitchesDelete(0, true);
    // Only knot 1 goes, so knot 0 keeps its index.
    TFrenchKnot k1 = doc.DesignFrenchKnots.at(1);
    k1.Index = 1;
    doc.frenchKnotDelete(1, true);
    CellRecord cross, quarters;
    cross.record(QPoint(3, 3), kWhite);
    doc.updatePixel(3, 3, d.bg(), true);
    history.actionErase(cross, quarters, removed, {}, {k1}, d.bg());
    const QJsonObject after = snapshot(doc);

    history.Undo();
    EXPECT_EQ(snapshot(doc), before);
    expectConsistent();
    history.Redo();
    EXPECT_EQ(snapshot(doc), after);
    expectConsistent();
}

TEST_F(History, StitchActionsAndRhodes)
{
    const QJsonObject empty = snapshot(doc);
    TBackStitch b{QPoint(0, 0), QPoint(4, 4), kRed, 0};
    doc.backStitchesAdd(b, true);
    history.actionDrawBackStitch(b);
    TFrenchKnot k{QPoint(1, 1), kGreen, 0};
    doc.frenchKnotAdd(k, true);
    history.actionDrawFrenchKnot(k);
    TRhode r;
    r.color = kBlue;
    r.stitches = {TBackStitch{QPoint(0, 0), QPoint(2, 2), 0, 0}};
    r.index = 0;
    // The document gets r.Clone() and the action gets r itself.
    doc.RhodeAdd(r.Clone(), true);
    history.actionDrawRhode(r);
    const QJsonObject all = snapshot(doc);

    // Three undos, one per action: rhode, knot, then back stitch.
    for (int i = 0; i < 3; ++i)
        history.Undo();
    EXPECT_EQ(snapshot(doc), empty);
    for (int i = 0; i < 3; ++i)
        history.Redo();
    EXPECT_EQ(snapshot(doc), all);
    expectConsistent();
}

TEST_F(History, FillAndReplaceColour)
{
    doc.updateQPixel(2, 2, kBlue, true); // a quarter inside the region, cleared by the fill
    doc.backStitchesAdd({QPoint(0, 0), QPoint(0, 4), kGreen, 0}, true);
    const QJsonObject before = snapshot(doc);

    // Every region cell is background before the fill, so d.bg() is passed as the colour being
    // replaced.
    QList<QPoint> region{{0, 0}, {1, 0}, {1, 1}};
    CellRecord quarters;
    quarters.record(QPoint(2, 2), kBlue);
    for (QPoint p : region)
        doc.updatePixel(p.x(), p.y(), kGreen, true);
    doc.updateQPixel(2, 2, d.bg(), true);
    history.actionFill(region, d.bg(), kGreen, quarters, d.bg());
    const QJsonObject filled = snapshot(doc);

    // Replace green by red: the cells and the back stitch, counts moving at once.
    for (QPoint p : region)
        doc.updatePixel(p.x(), p.y(), kRed, true);
    TBackStitch b = doc.DesignBackStitches.at(0);
    b.Index = 0;
    doc.backStitchesRecolor(0, kRed, true);
    history.actionReplaceColor(region, {b}, kGreen, kRed);
    // The counts were updated before the action was recorded. No green cell is left, and the one
    // red back stitch, running four grid steps from (0,0) to (0,4), counts 4.
    EXPECT_EQ(d.stitch.Colors.find(kGreen)->colorCount, 0);
    EXPECT_EQ(d.stitch.Colors.find(kRed)->backStitchesCount, 4);
    expectConsistent();
    const QJsonObject replaced = snapshot(doc);

    // Undos run newest first: the replace, then the fill.
    history.Undo();
    EXPECT_EQ(snapshot(doc), filled);
    expectConsistent();
    history.Undo();
    EXPECT_EQ(snapshot(doc), before);
    history.Redo();
    history.Redo();
    EXPECT_EQ(snapshot(doc), replaced);
    expectConsistent();
}

TEST_F(History, BackgroundChangeKeepsWhiteThreadApart)
{
    // A white thread cell on a white background, to check that the two stay apart.
    doc.updatePixel(0, 0, kWhite, true);
    const QJsonObject before = snapshot(doc);
    // The document makes the change and returns the changed cross and quarter points with both
    // colours, and the history records exactly these.
    const TBackgroundChange change = doc.changeBackgroundColor(makeColorKey(200, 100, 50));
    history.actionChangebackgroundColor(change.crossPoints, change.quarterPoints, change.oldColor,
                                        change.newColor);
    const QJsonObject after = snapshot(doc);
    history.Undo();
    EXPECT_EQ(snapshot(doc), before);
    // After undo the background is the raw white pixel again, and the white thread cell still
    // counts once instead of merging into the background.
    EXPECT_EQ(d.stitch.BackGroundColor, 0xFFFFFFFFu);
    EXPECT_EQ(d.stitch.Colors.find(kWhite)->colorCount, 1);
    history.Redo();
    EXPECT_EQ(snapshot(doc), after);
    expectConsistent();
}

TEST_F(History, ResetEmptiesTheHistory)
{
    stroke({{0, 0}}, kRed);
    stroke({{1, 0}}, kRed);
    // One action is applied and one waits in the redo tail; Reset must drop both.
    history.Undo();
    history.Reset();
    EXPECT_EQ(history.count(), 0);
    EXPECT_EQ(history.position(), -1);
    // Both flags false shows that Reset sends buttonsChanged.
    EXPECT_FALSE(canUndo);
    EXPECT_FALSE(canRedo);
}

} // namespace
