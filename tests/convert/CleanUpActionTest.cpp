// "Clean up isolated stitches" in the editor: what changes, what stays (other stitch kinds,
// cells a back stitch touches, cells outside the selection), exact counts, undo and redo.

#include "convert/StitchCleanup.h"
#include "convert/TCleanUpAction.h"

#include "session/Session.h"
#include "support/ShippedSession.h"
#include "support/SmallDesign.h"

#include <gtest/gtest.h>

namespace {

using testsupport::snapshot;

// Each test gets its own shipped session holding an 8 x 6 DMC design, and an undo history bound to
// that document. Green and red are two palette keys picked by their position in the colour table.
// The tests need the two keys to differ from each other and from the background.
class CleanUpAction : public testing::Test
{
protected:
    void SetUp() override
    {
        // The session has to exist before anything else here, because doc() and st() both reach
        // the document and the table through it.
        session = testsupport::startShippedSession();
        doc().CreateNewTemplate(8, 6, st().defaultCharacters, QStringLiteral("DMC"));
        // The history is built after the template is created, so it records changes to the new
        // document.
        history = std::make_unique<TActions>(doc());
        green = st().Colors.at(10).first;
        red = st().Colors.at(200).first;
    }
    PatternDocument& doc() { return session->document(); }
    TStitch& st() { return session->stitch(); }
    // Converts the cross raster's stored pixel to a colour key, so results compare directly with
    // green and red.
    ColorKey cell(int x, int y) { return pixelToKey(doc().CrossCells.pixel(x, y)); }

    // Green everywhere but for single red stitches at (1, 1), (5, 1) and (3, 4) and an empty
    // cell at (7, 5).
    void paint()
    {
        // Every cell is filled first, so each red cell painted after it has only green neighbours.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                doc().updatePixel(x, y, green, false);
        for (QPoint p : {QPoint(1, 1), QPoint(5, 1), QPoint(3, 4)})
            doc().updatePixel(p.x(), p.y(), red, false);
        // The empty corner cell checks that the cleanup never fills a background cell.
        doc().updatePixel(7, 5, st().BackGroundColor, false);
        // The red quarter stitch at (2, 2) and the red French knot at (3, 3) show that only cross
        // cells are recoloured.
        doc().updateQPixel(2, 2, red, false);
        doc().frenchKnotAdd(TFrenchKnot{QPoint(3, 3), red, 0}, false);
        // An ASSERT inside a void helper only leaves paint(); the test that called it still
        // carries on.
        ASSERT_EQ(doc().checkInvariant().toStdString(), "");
    }

    std::unique_ptr<Session> session;
    std::unique_ptr<TActions> history;
    ColorKey green = 0, red = 0;
};

} // namespace

TEST_F(CleanUpAction, ChangesIsolatedCellsOnlyAndUndoes)
{
    paint();
    // A back stitch along the bottom side of cell (5, 1) keeps it.
    doc().backStitchesAdd(TBackStitch{QPoint(10, 4), QPoint(12, 4), red, 0}, false);
    const QJsonObject before = snapshot(doc());
    const int redCount = st().Colors.find(red)->colorCount;

    // Two cells change: (1, 1) and (3, 4). Cell (5, 1) is kept by the back stitch.
    EXPECT_EQ(cleanUpIsolatedStitches(doc(), *history, 1), 2);
    EXPECT_EQ(doc().checkInvariant().toStdString(), "");
    EXPECT_EQ(cell(1, 1), green);
    EXPECT_EQ(cell(5, 1), red);
    EXPECT_EQ(cell(3, 4), green);
    EXPECT_EQ(doc().CrossCells.pixel(7, 5), st().BackGroundColor) << "an empty cell stays empty";
    // The red count falls by exactly the two recoloured cells; the red quarter stitch and French
    // knot leave it alone.
    EXPECT_EQ(st().Colors.find(red)->colorCount, redCount - 2);
    // Other stitch kinds are untouched.
    EXPECT_EQ(pixelToKey(doc().QuarterCells.pixel(2, 2)), red);
    EXPECT_EQ(doc().DesignFrenchKnots.size(), 1);
    EXPECT_EQ(doc().DesignBackStitches.size(), 1);

    const QJsonObject after = snapshot(doc());
    // Undo has to restore the exact earlier snapshot, and Redo has to give back the cleaned one.
    history->Undo();
    EXPECT_EQ(snapshot(doc()), before);
    history->Redo();
    EXPECT_EQ(snapshot(doc()), after);
    EXPECT_EQ(doc().checkInvariant().toStdString(), "");

    // Nothing is left to do: nothing is recorded.
    EXPECT_EQ(cleanUpIsolatedStitches(doc(), *history, 1), 0);
    // A single Undo reaches the state before the first cleanup. That shows the empty second run
    // pushed nothing onto the history.
    EXPECT_TRUE(history->canUndo());
    history->Undo();
    EXPECT_EQ(snapshot(doc()), before);
}

TEST_F(CleanUpAction, SelectionLimitsTheChange)
{
    paint();
    // QRect(0, 0, 4, 3) covers columns 0 to 3 and rows 0 to 2. Only (1, 1) lies inside; (5, 1) is
    // outside in x and (3, 4) in y. No back stitch is drawn here, so (5, 1) stays red only because
    // of the selection.
    EXPECT_EQ(cleanUpIsolatedStitches(doc(), *history, 1, QRect(0, 0, 4, 3)), 1);
    EXPECT_EQ(cell(1, 1), green);
    EXPECT_EQ(cell(5, 1), red);
    EXPECT_EQ(cell(3, 4), red);
}

// The result holds one flag per cell, in row-major order at y * width + x, for a 4 x 3 design.
TEST(BackStitchCells, TouchedCells)
{
    auto session = testsupport::startShippedSession();
    PatternDocument& doc = session->document();
    doc.CreateNewTemplate(4, 3, session->stitch().defaultCharacters, QStringLiteral("DMC"));
    struct Case
    {
        const char* what;
        QPoint from, to;
        QList<QPoint> cells;
    };
    // With two points per cell side, (2, 2)-(4, 2) lies on the line between rows 0 and 1 across
    // column 1. (1, 1)-(3, 5) runs from the middle of cell (0, 0) to the middle of cell (1, 2).
    // (0, 0)-(0, 2) lies on the left border, which has only a cell to its right.
    const Case cases[] = {
        {"along a side: both cells beside it, not those it ends at the corner of",
         {2, 2},
         {4, 2},
         {{1, 0}, {1, 1}}},
        {"across a cell: that cell", {0, 0}, {2, 2}, {{0, 0}}},
        {"across two cells", {1, 1}, {3, 5}, {{0, 0}, {1, 1}, {0, 1}, {1, 2}}},
        {"a half-cell stitch inside one cell", {3, 3}, {4, 4}, {{1, 1}}},
        {"on the design's edge", {0, 0}, {0, 2}, {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is cleared so each case is judged on its own stitch.
        doc.DesignBackStitches.clear();
        doc.DesignBackStitches.append(TBackStitch{c.from, c.to, 0, 0});
        const std::vector<unsigned char> touched = cellsTouchedByBackStitches(doc);
        QList<QPoint> got;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                if (touched[size_t(y * 4 + x)])
                    got.append(QPoint(x, y));
        // got holds no duplicates, so finding every expected cell plus an equal size means exactly
        // the expected cells.
        for (QPoint p : c.cells)
            EXPECT_TRUE(got.contains(p)) << p.x() << "," << p.y();
        EXPECT_EQ(got.size(), c.cells.size());
    }
    doc.DesignBackStitches.clear();
}
