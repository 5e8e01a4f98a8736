// The CMYK window driven as a user does: the grid's columns and drawing, editing a cell of the
// last column, "OK" writing "cmyk.ini", and a write that fails.
#include "palettes/ui/TFCMYK.h"
#include "palettes/CmykTable.h"
#include "support/SmallDesign.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;

class TFCMYKTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is set before the dialog is built, and is emptied and recreated so that no
        // "cmyk.ini" from an earlier run is present. EditAValueAndPressOk needs exactly one entry
        // in the file, and the scrolling test needs the file to be absent.
        d.stitch.PalettesPath = currentTestPath();
        QDir(d.stitch.PalettesPath).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(d.stitch.PalettesPath));
        dialog = std::make_unique<TFCMYK>(d.stitch);
        // Messages are recorded instead of shown, so a failed write cannot block the test and its
        // text can be checked.
        dialog->setMessageHandler([this](const QString& text) { messages << text; });
        dialog->show();
        // Waiting for exposure gives the grid real geometry, which visualRect, mouse clicks and
        // grab all depend on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    CmykGrid* grid() { return dialog->grid(); }
    QPoint cellCenter(int row, int column)
    {
        // The point is in viewport coordinates, which is what the mouse clicks on
        // grid()->viewport() expect.
        return grid()->visualRect(grid()->model()->index(row, column)).center();
    }
    void clickCell(int row, int column)
    {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(row, column));
        // Lets events that the click posted run before the caller checks the editor or the stored
        // value.
        QApplication::processEvents();
    }
    // The open editor of the grid, or null.
    QLineEdit* editor()
    {
        // The editor is looked up as the index widget of the current cell, and only while the grid
        // reports that it is editing.
        if (!grid()->isEditing())
            return nullptr;
        return qobject_cast<QLineEdit*>(grid()->indexWidget(grid()->currentIndex()));
    }
    // The image shares the viewport's coordinates, so the rectangles from visualRect index it
    // directly.
    QImage grab() { return grid()->viewport()->grab().toImage(); }

    SmallDesign d;
    std::unique_ptr<TFCMYK> dialog;
    QStringList messages;
};

TEST_F(TFCMYKTest, ColumnsAndDrawing)
{
    EXPECT_EQ(dialog->windowTitle(), "Adjust CMYK colors");
    QHeaderView* header = grid()->horizontalHeader();
    const char* titles[] = {"Color", "Number", "RGB values", "CMYK value", "New CMYK value"};
    const int widths[] = {50, 60, 80, 80, 100};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(grid()->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        EXPECT_EQ(header->sectionSize(c), widths[c]);
    }
    // Every row is 24 pixels high; row 0 is the red of SmallDesign, shown as RGB text and as its
    // current CMYK value.
    EXPECT_EQ(grid()->rowHeight(0), 24);
    ASSERT_EQ(grid()->model()->rowCount(), 4);
    EXPECT_EQ(grid()->model()->index(0, 2).data().toString(), "#FF0000");
    EXPECT_EQ(grid()->model()->index(0, 3).data().toString(), "0,100,100,0");

    // Column 0 is the colour with its symbol (white ink on dark blue, black on white); the
    // edit column is light blue.
    const QImage img = grab().convertToFormat(QImage::Format_RGB32);
    auto countInCell = [&](int row, int column, QRgb rgb) {
        // The 2-pixel inset keeps grid lines and cell borders out of the count; a 50×24 cell
        // leaves 46×20 = 920 pixels.
        const QRect r = grid()->visualRect(grid()->model()->index(row, column)).adjusted(2, 2, -2, -2);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += img.pixel(x, y) == rgb;
        return std::pair(n, r.width() * r.height());
    };
    const auto [blueFill, blueArea] = countInCell(3, 0, qRgb(0, 0, 255));
    const auto [whiteInk, unused1] = countInCell(3, 0, qRgb(255, 255, 255));
    // More than half of the cell is fill colour, and the rest is left to the symbol's ink, which
    // must cover more than 5 pixels.
    EXPECT_GT(blueFill, blueArea / 2);
    EXPECT_GT(whiteInk, 5);
    const auto [whiteFill, whiteArea] = countInCell(2, 0, qRgb(255, 255, 255));
    const auto [blackInk, unused2] = countInCell(2, 0, qRgb(0, 0, 0));
    EXPECT_GT(whiteFill, whiteArea / 2);
    EXPECT_GT(blackInk, 5);
    const auto [editFill, editArea] = countInCell(1, 4, qRgb(214, 234, 254));
    // Exact equality: the empty new-value cell of row 1 is nothing but the light-blue fill.
    EXPECT_EQ(editFill, editArea);
}

TEST_F(TFCMYKTest, EditAValueAndPressOk)
{
    // Only the last column opens an editor.
    clickCell(1, 3);
    EXPECT_EQ(editor(), nullptr);
    clickCell(1, 4);
    QLineEdit* e = editor();
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e, QStringLiteral("50,0,0,0"));
    // OK commits the open edit before the table is written.
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);

    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const ColorKey green = dialog->logic().rows()[1].Color;
    // The new RGB follows the CMYK alone: red is 255 × (1 − 0.5) ≈ 128, while green and blue stay
    // 255 with no magenta, yellow or black.
    EXPECT_EQ(dialog->logic().rows()[1].NewRGBColor, "#80FFFF");

    QFile f(cmykFilePath(d.stitch));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList warnings;
    const CmykTable read = parseCmykTable(f.readAll(), f.fileName(), &warnings);
    EXPECT_TRUE(warnings.isEmpty());
    // Only the one edited colour is written.
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.at(0).first, cmykTableKey(green));
    EXPECT_EQ(read.at(0).second, makeCmyk(50, 0, 0, 0));
    // With its last argument true, printColor gives the colour derived from the CMYK entry, not
    // the design's RGB.
    EXPECT_EQ(printColor(d.stitch, green, true), makeColorKey(128, 255, 255));
}

TEST_F(TFCMYKTest, LeavingTheCellOrScrollingCommitsTheEdit)
{
    clickCell(0, 4);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), QStringLiteral("0,0,0,100"));
    clickCell(2, 1); // another cell: the edit is committed and the editor closes
    EXPECT_EQ(editor(), nullptr);
    // The value reaches d.stitch.CMYK as soon as the edit is committed, before any OK.
    EXPECT_EQ(d.stitch.CMYK.value(cmykTableKey(kRed)), makeCmyk(0, 0, 0, 100));

    // A text that is not four per-cent values clears the colour.
    clickCell(0, 4);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "0,0,0,100");
    // Selecting all first makes the typed text replace the old value instead of being appended to
    // it.
    editor()->selectAll();
    // 101 is outside 0 to 100.
    QTest::keyClicks(editor(), QStringLiteral("101,0,0,0"));
    grid()->finishEditing();
    EXPECT_FALSE(d.stitch.CMYK.contains(cmykTableKey(kRed)));
    EXPECT_EQ(grid()->model()->index(0, 4).data().toString(), "");

    // Scrolling closes the editor too; the dialog keeps the value in memory without "OK".
    for (int i = 0; i < 40; ++i) {
        TColorInfo extra;
        extra.colorName = QStringLiteral("Grey %1").arg(i);
        extra.orderID = 10 + i;
        d.stitch.Colors.insert(makeColorKey(i, i, i), extra);
    }
    // FormShow rebuilds the rows from d.stitch, so the grid now holds 44 rows.
    dialog->FormShow();
    clickCell(1, 4);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), QStringLiteral("1,2,3,4"));
    grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(d.stitch.CMYK.value(cmykTableKey(kGreen)), makeCmyk(1, 2, 3, 4));
    // Reject keeps the committed values in memory but writes no file.
    dialog->reject();
    EXPECT_TRUE(d.stitch.CMYK.contains(cmykTableKey(kGreen)));
    EXPECT_FALSE(QFile::exists(cmykFilePath(d.stitch)));
}

TEST_F(TFCMYKTest, AFailedWriteIsReportedAndTheDialogStays)
{
    // The palette "folder" is a plain file: "cmyk.ini" cannot be written below it.
    const QString blocker = currentTestPath(QStringLiteral(".blocker"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The path is changed after the dialog was built, so the write at OK picks up the new path.
    d.stitch.PalettesPath = blocker;
    clickCell(0, 4);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), QStringLiteral("0,0,0,100"));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);

    // Exactly one message, naming the file with native separators.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(cmykFilePath(d.stitch))))
        << messages[0].toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(d.stitch.CMYK.value(cmykTableKey(kRed)), makeCmyk(0, 0, 0, 100));
}

TEST_F(TFCMYKTest, DestroyingTheWindowWhileEditingKeepsTheEdit)
{
    // The window is the active one, so that hiding it moves the focus out of the editor.
    QApplication::setActiveWindow(dialog.get());
    clickCell(2, 4);
    ASSERT_NE(editor(), nullptr);
    // The editor needs focus, so that losing it when the window goes away commits the text.
    editor()->setFocus();
    QTest::keyClicks(editor(), QStringLiteral("0,0,0,100"));
    // Destroying the dialog in the middle of an edit must still store the value.
    dialog.reset();
    EXPECT_EQ(d.stitch.CMYK.value(cmykTableKey(kWhite)), makeCmyk(0, 0, 0, 100));
}

} // namespace
