// The insert tool behind the chart: after the dialog, one press inserts at the pressed cell and
// its release returns to the tool before; a refused insertion changes nothing and says why.
#include "ToolFixture.h"
#include "support/SmallDesign.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Tests the insert tool driven by pointer presses. beginInsert switches the controller to
// modInsert and keeps the mode it was in. A press inside the design inserts the chosen columns or
// rows at the pressed cell, and the release goes back to the kept mode. A press outside the
// design, or an insertion that is refused, records no action and still goes back to that mode. The
// fixture starts every test in modFill so the return can be checked.
struct InsertTool : ToolFixture<8, 6, 10>
{
    void SetUp() override
    {
        ToolFixture::SetUp();
        tools.Setmode(modFill);
    }
    // Aims at the middle of a cell, kZoom pixels per cell, so a press never lands on a cell
    // border.
    static QPoint px(int x, int y) { return {x * kZoom + kZoom / 2, y * kZoom + kZoom / 2}; }
    void click(QPoint p)
    {
        tools.mousePress(p);
        tools.mouseRelease(p);
    }
};

} // namespace

TEST_F(InsertTool, OnePressInsertsAtTheCellAndTheReleaseReturnsToTheTool)
{
    struct Case
    {
        const char* name;
        TInsertType type;
        int count;
        QPoint cell;
        QSize size;
    };
    const Case cases[] = {
        {"columns at the pressed column", itColumn, 2, {3, 1}, {10, 6}},
        {"rows at the pressed row", itRow, 3, {5, 4}, {8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own design, history and controller, so one case's insertion does not
        // shift the next case's cells.
        SmallDesign s(8, 6);
        s.doc.updatePixel(3, 4, kRed, false);
        TActions h(s.doc);
        ToolController t(s.doc, h);
        PointerMapping m;
        m.cellWidth = m.cellHeight = kZoom;
        t.setMapping(m);
        t.Setmode(modFill);
        t.beginInsert(c.type, c.count);
        EXPECT_EQ(t.mode(), modInsert);
        t.mousePress(px(c.cell.x(), c.cell.y()));
        // The press alone keeps modInsert; only the release gives back modFill.
        EXPECT_EQ(t.mode(), modInsert);
        t.mouseRelease(px(c.cell.x(), c.cell.y()));
        EXPECT_EQ(t.mode(), modFill);
        // Two columns at column 3 make the 8 x 6 design 10 wide; three rows at row 4 make it 9
        // high.
        EXPECT_EQ(QSize(s.doc.width(), s.doc.height()), c.size);
        // The red cell sat in the pressed column (row) and moved with it.
        const QPoint red = c.type == itColumn ? QPoint(3 + c.count, 4) : QPoint(3, 4 + c.count);
        EXPECT_EQ(s.doc.CrossCells.pixel(red), keyToPixel(kRed));
        EXPECT_EQ(h.count(), 1);
        h.Undo();
        EXPECT_EQ(QSize(s.doc.width(), s.doc.height()), QSize(8, 6));
        EXPECT_EQ(s.doc.CrossCells.pixel(3, 4), keyToPixel(kRed));
    }
}

TEST_F(InsertTool, TheDialogConfirmedAgainKeepsTheModeToReturnTo)
{
    tools.beginInsert(itRow, 1);
    // Confirming the dialog again while in modInsert keeps modFill as the mode to return to; the
    // later type and count win, so 4 columns take the width from 8 to 12.
    tools.beginInsert(itColumn, 4);
    EXPECT_EQ(tools.insertReturnMode(), modFill);
    click(px(0, 0));
    EXPECT_EQ(doc.width(), 12);
    EXPECT_EQ(tools.mode(), modFill);
    // The next press fills again, it inserts nothing.
    click(px(1, 1));
    EXPECT_EQ(doc.width(), 12);
}

TEST_F(InsertTool, APressOutsideTheDesignInsertsNothing)
{
    tools.beginInsert(itColumn, 1);
    // Column 8 is just right of the 8-wide design.
    click(px(8, 2));
    EXPECT_EQ(doc.width(), 8);
    EXPECT_EQ(history.count(), 0);
    EXPECT_EQ(tools.mode(), modFill);
}

TEST_F(InsertTool, ARefusedInsertionChangesNothingAndSaysWhy)
{
    QSignalSpy refused(&tools, &ToolController::refused);
    const QJsonObject before = snapshot(doc);
    // 8 + 32767 columns is more than the largest width, 32767, so the insertion is refused and the
    // message names the count.
    tools.beginInsert(itColumn, 32767);
    click(px(2, 2));
    EXPECT_EQ(snapshot(doc), before);
    EXPECT_EQ(history.count(), 0);
    ASSERT_EQ(refused.count(), 1);
    EXPECT_TRUE(refused.at(0).at(0).toString().contains(QStringLiteral("32767")));
    EXPECT_EQ(tools.mode(), modFill);
}
