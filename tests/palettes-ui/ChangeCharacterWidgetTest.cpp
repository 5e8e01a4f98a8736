// The change-character dialog driven as a user does, on a design with the shipped DMC palette
// and symbol set: clicking used and free symbols, the keyboard, "OK" and "Cancel", the greyed
// cells, and the entry point that refuses an unused draw colour.
#include "core/PatternDocument.h"
#include "palettes/ui/TFChangeCharacter.h"
#include "session/Session.h"
#include "support/ShippedSession.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class ChangeCharacterWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session = testsupport::startShippedSession();
        TStitch& st = session->stitch();
        ASSERT_GE(st.Colors.size(), 6);
        // Five used colours; the draw colour is the first.
        for (int i = 0; i < 5; ++i) {
            // Colours are taken seven apart, at indices 0, 7, 14, 21 and 28, and colour i is
            // painted in cells 0..i of row i. So the first colour covers 1 cell and the fifth
            // covers 5, and each of them counts as used.
            const ColorKey c = st.Colors.at(i * 7).first;
            used << c;
            for (int x = 0; x <= i; ++x)
                doc().updatePixel(x, i, c, true);
        }
        // The dialog changes the symbol of the current draw colour, so the first painted colour is
        // the one every test edits.
        st.setDrawcolor(used.first());
        // Setup stops unless the painted document passes its own consistency check, so later
        // failures point at the dialog and not at the fixture.
        ASSERT_EQ(doc().checkInvariant(), QString());
    }

    PatternDocument& doc() { return session->document(); }
    TStitch& st() { return session->stitch(); }

    // A cell of the grid at a symbol position.
    static QPoint cellCenter(int position)
    {
        // The grid is 25 cells wide and a position is read row by row. For example, 27 maps to
        // column 2, row 1, and 624 maps to the bottom-right cell.
        return SymbolGrid::cellRect(position % 25, position / 25).center();
    }
    // The first position inside the string that no used colour shows.
    int firstFreePosition() const
    {
        const TCharacters& chars = session->stitch().chars;
        // Only positions inside the symbol string are scanned. A position missing from CharsUsed
        // reads as 0 through value() and so counts as free. The result is -1 when every symbol is
        // taken.
        for (int p = 0; p < chars.fcharacters.size(); ++p) {
            if (chars.CharsUsed.value(p) < 1)
                return p;
        }
        return -1;
    }

    // A fresh session is made in each SetUp, so no test sees another test's symbol changes.
    std::unique_ptr<Session> session;
    QList<ColorKey> used;
};

TEST_F(ChangeCharacterWidgetTest, PickingAFreeSymbolChangesTheDrawColour)
{
    TFChangeCharacter dialog(doc());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change symbol for the current color"));
    QStringList labels;
    for (QLabel* l : dialog.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(
        QStringLiteral("Select new symbol for the current color. Grayed symbols are already in use")));
    // Each side is 25 cells of 24 pixels, plus 1 for the closing grid line, which gives 601.
    EXPECT_EQ(dialog.grid()->size(), QSize(25 * 24 + 1, 25 * 24 + 1));
    // On opening, the selection sits at position 0, and OK is enabled only when that position is
    // free.
    EXPECT_EQ(dialog.okButton()->isEnabled(), st().chars.CharsUsed.value(0) < 1);

    // Another colour's symbol cannot be chosen.
    const int taken = st().Colors.find(used[2])->charID;
    // Clicking a taken cell still moves the selection there, but OK stays disabled, so nothing can
    // be accepted.
    QTest::mouseClick(dialog.grid(), Qt::LeftButton, {}, cellCenter(taken));
    EXPECT_EQ(dialog.logic().selectedPosition(), taken);
    EXPECT_FALSE(dialog.okButton()->isEnabled());

    // Past the end of the string (625 cells, fewer symbols): not either.
    ASSERT_LT(st().chars.fcharacters.size(), 625);
    QTest::mouseClick(dialog.grid(), Qt::LeftButton, {}, cellCenter(624));
    EXPECT_FALSE(dialog.okButton()->isEnabled());

    const int free = firstFreePosition();
    ASSERT_GE(free, 0);
    QTest::mouseClick(dialog.grid(), Qt::LeftButton, {}, cellCenter(free));
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    // The old position is read before accepting, so the test can check that its usage count drops
    // to 0 afterwards.
    const int oldPosition = st().Colors.find(used[0])->charID;
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Accepting moves the colour to the new position, counts the new position once and releases
    // the old one. It also updates the symbol shown in that colour's row of the symbol list.
    EXPECT_EQ(st().Colors.find(used[0])->charID, free);
    EXPECT_EQ(st().chars.CharsUsed.value(free), 1);
    EXPECT_EQ(st().chars.CharsUsed.value(oldPosition), 0);
    const int row = doc().colorSymbolsIndexOf(used[0]);
    ASSERT_GE(row, 0);
    EXPECT_EQ(doc().ColorSymbolsList[row].Symbol, st().chars.fcharacters.at(free));
    EXPECT_EQ(doc().checkInvariant(), QString());
}

TEST_F(ChangeCharacterWidgetTest, UsedSymbolsAreGreyedAndCancelChangesNothing)
{
    TFChangeCharacter dialog(doc());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Select a cell that is neither of the two looked at.
    QTest::mouseClick(dialog.grid(), Qt::LeftButton, {}, cellCenter(600));
    const QImage shot = dialog.grid()->grab().toImage();
    const int usedPos = st().Colors.find(used[1])->charID;
    const int freePos = firstFreePosition();
    // The bottom-right pixel of a cell is taken as its background. Greyed cells (used symbols)
    // show 192,192,192 there.
    auto corner = [&](int p) {
        const QRect cell = SymbolGrid::cellRect(p % 25, p / 25);
        return shot.pixelColor(cell.right(), cell.bottom());
    };
    // Counts the pixels of a cell that differ from its background. More than 10 means a glyph was
    // drawn, and 0 means the cell is blank.
    auto inkIn = [&](int p) {
        const QRect cell = SymbolGrid::cellRect(p % 25, p / 25);
        const QColor bg = corner(p);
        int n = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x)
                n += shot.pixelColor(x, y) != bg ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(corner(usedPos), QColor(192, 192, 192));
    EXPECT_NE(corner(freePos), QColor(192, 192, 192));
    EXPECT_GT(inkIn(usedPos), 10);
    EXPECT_GT(inkIn(freePos), 10);
    // A cell past the end of the string stays blank.
    const int past = st().chars.fcharacters.size() + 1;
    EXPECT_EQ(inkIn(past), 0);

    if (const QString shots = qEnvironmentVariable("QUILL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        QTest::mouseClick(dialog.grid(), Qt::LeftButton, {}, cellCenter(freePos));
        dialog.grab().save(shots + QStringLiteral("/change-character.png"));
    }

    // The snapshot is taken before the free symbol is selected, so the test can show that a
    // selection followed by Cancel leaves both the table and the counts as they were.
    const ColorTable before = st().Colors;
    const QList<qint32> usedBefore = st().chars.CharsUsed;
    QTest::mouseClick(dialog.grid(), Qt::LeftButton, {}, cellCenter(freePos));
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(st().Colors == before);
    EXPECT_EQ(st().chars.CharsUsed, usedBefore);
}

TEST_F(ChangeCharacterWidgetTest, KeyboardMovesTheSelection)
{
    TFChangeCharacter dialog(doc());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // From position 0, Down gives 25 and two Rights give 27. Up gives 2, and a second Up is
    // clamped to the first row.
    QTest::keyClick(dialog.grid(), Qt::Key_Down);
    QTest::keyClick(dialog.grid(), Qt::Key_Right);
    QTest::keyClick(dialog.grid(), Qt::Key_Right);
    EXPECT_EQ(dialog.logic().selectedPosition(), 27);
    EXPECT_EQ(dialog.okButton()->isEnabled(), symbolPositionFree(st(), 27));
    QTest::keyClick(dialog.grid(), Qt::Key_Up);
    QTest::keyClick(dialog.grid(), Qt::Key_Up); // stays in the first row
    EXPECT_EQ(dialog.logic().selectedPosition(), 2);
}

TEST_F(ChangeCharacterWidgetTest, AnUnusedDrawColourOpensNoDialog)
{
    // Index 1 was not painted in SetUp, and the assert confirms that it has no stitches.
    const ColorKey unused = st().Colors.at(1).first;
    ASSERT_EQ(st().Colors.find(unused)->colorCount, 0);
    st().setDrawcolor(unused);
    bool opened = false;
    // Every 10 ms the timer closes any modal widget and records it. A dialog opened by mistake
    // therefore cannot block the test, and it still shows up as a failure through `opened`.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    guard.start(10);
    EXPECT_FALSE(showChangeCharacter(nullptr, doc()));
    EXPECT_FALSE(opened);
}

} // namespace
