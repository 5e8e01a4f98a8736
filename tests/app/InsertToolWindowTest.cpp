// The insert tool in the main window: its button opens the insert dialog, a press on the chart
// inserts, the scroll range follows the new size, Ctrl+Z takes the insertion back, Cancel leaves
// the tool alone, and the dialog keeps its last choices.
#include "ModalScript.h"
#include "WindowFixture.h"
#include "app/ChartWidget.h"
#include "app/MainWindow.h"
#include "editing/TActions.h"
#include "editing/ToolController.h"
#include "editing/ui/TFInsert.h"
#include "support/TestSupport.h"
#include "view/ChartView.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

namespace {

using namespace apptest;

// Each test gets a new main window with its own settings file named after the test, so dialog
// choices remembered by one test do not reach another.
class InsertToolWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_settings = testsupport::currentTestPath(QStringLiteral(".ini"));
        w = apptest::showFreshMainWindow(m_settings);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }

    // Gives the viewport pixel at the centre of chart cell (x, y) by taking off the scroll
    // position and scaling by the cell size; for example, with scroll (0, 0) and 10x10 cells, cell
    // (2, 2) gives (25, 25).
    QPoint cellPx(int x, int y)
    {
        const QPoint s = w->chart()->scrollPosition();
        const QSize c = w->chartView()->cellSize();
        return QPoint((x - s.x()) * c.width() + c.width() / 2, (y - s.y()) * c.height() + c.height() / 2);
    }
    QAction* insertButton() { return w->command(Command::ToolInsert); }

    // Answers the insert dialog with a choice and OK.
    static ModalScript::Step choose(bool columns, int amount)
    {
        // The step runs while the dialog is modal, so it must press OK itself; if another dialog
        // came up, the cast gives null and the ASSERT ends only this lambda, not the test.
        return [columns, amount](QWidget* dialog) {
            auto* d = qobject_cast<TFInsert*>(dialog);
            ASSERT_NE(d, nullptr);
            (columns ? d->columnButton() : d->rowButton())->setChecked(true);
            d->amountField()->setValue(amount);
            d->okButton()->click();
        };
    }

    std::unique_ptr<MainWindow> w;
    QString m_settings;
};

} // namespace

TEST_F(InsertToolWindowTest, InsertColumnsWithTheMouseAndUndoThem)
{
    ASSERT_NE(insertButton(), nullptr);
    EXPECT_EQ(insertButton()->toolTip(), QStringLiteral("Insert row(s)/column(s)"));
    QWidget* vp = w->chart()->viewport();
    // With the tool the window starts with, this press paints cell (2, 2) in the draw colour, so
    // the insertion has a stitch to move.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, cellPx(2, 2)); // a cell to move
    ASSERT_EQ(w->document().CrossCells.pixel(2, 2), keyToPixel(w->stitch().drawcolor()));

    ModalScript script({choose(true, 3)});
    insertButton()->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(w->tools()->mode(), modInsert);
    EXPECT_TRUE(insertButton()->isChecked());

    // Three columns go in at column 1, so the width goes from 50 to 53 and the stitch at column 2
    // moves to 2 + 3 = 5; the tool then returns to drawing and the button is released.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, cellPx(1, 5));
    EXPECT_EQ(w->document().width(), 53);
    EXPECT_EQ(w->document().CrossCells.pixel(5, 2), keyToPixel(w->stitch().drawcolor()));
    EXPECT_EQ(w->tools()->mode(), modDraw);
    EXPECT_FALSE(insertButton()->isChecked());
    // The scroll bar's range is taken from the chart view; here it is one less than the width (52
    // for 53, and 49 for 50 after the undo).
    EXPECT_EQ(w->chart()->horizontalScrollBar()->maximum(), w->chartView()->hScrollMaximum());
    EXPECT_EQ(w->chartView()->hScrollMaximum(), 52);

    EXPECT_EQ(w->history()->count(), 2);
    // Key clicks go to the active window, and the modal dialog took that role, so Ctrl+Z would
    // miss the main window without this.
    QApplication::setActiveWindow(w.get()); // back from the dialog
    QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->history()->position(), 0);
    EXPECT_EQ(w->document().width(), 50);
    EXPECT_EQ(w->chart()->horizontalScrollBar()->maximum(), 49);
    EXPECT_EQ(w->document().CrossCells.pixel(2, 2), keyToPixel(w->stitch().drawcolor()));
    // Counts the modal windows that came up with no step left in the script.
    EXPECT_EQ(script.unexpected, 0);
}

TEST_F(InsertToolWindowTest, CancelLeavesTheToolAndTheDialogKeepsItsChoices)
{
    // Fill is the tool that a confirmed insertion must return to.
    w->Setmode(modFill);
    {
        // This script lives only in this block; confirming 7 columns puts the window in insert
        // mode and waits for a press on the chart.
        ModalScript script({choose(true, 7)});
        insertButton()->trigger();
    }
    {
        ModalScript script({[](QWidget* dialog) {
            auto* d = qobject_cast<TFInsert*>(dialog);
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(d->columnButton()->isChecked());
            EXPECT_EQ(d->amountField()->value(), 7);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Insert row/column"));
            d->cancelButton()->click();
        }});
        insertButton()->trigger();
        EXPECT_TRUE(script.done());
    }
    // Still waiting for the press of the first confirmation, which returns to the fill tool.
    EXPECT_EQ(w->tools()->mode(), modInsert);
    // The press uses the 7 columns confirmed first: 50 + 7 = 57.
    QTest::mouseClick(w->chart()->viewport(), Qt::LeftButton, Qt::NoModifier, cellPx(0, 0));
    EXPECT_EQ(w->document().width(), 57);
    EXPECT_EQ(w->tools()->mode(), modFill);

    // When the tool is fill, Cancel leaves it as fill and keeps its button checked.
    ModalScript script({click(QStringLiteral("Cancel"))});
    insertButton()->trigger();
    EXPECT_EQ(w->tools()->mode(), modFill);
    EXPECT_TRUE(w->command(Command::ToolFill)->isChecked());
    EXPECT_FALSE(insertButton()->isChecked());
}
