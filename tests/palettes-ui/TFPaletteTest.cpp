// The palette pop-up on a design with the shipped DMC palette: the swatches in their colours
// and palette order, the hatch past the end, the text of each view in the ink of its swatch,
// the view setting, the choice of a colour and the fades.
#include "palettes/ui/TFPalette.h"
#include "core/PatternDocument.h"
#include "core/TStitch.h"
#include "session/Session.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The tests expect eight columns at the test width, and the layout checks index entries by this
// count.
constexpr int kColumns = 8;
// Each column takes its cell width plus one pixel of grid line. The grid test checks cells 64
// pixels wide that step by 65, so at this width the popup lays out exactly kColumns columns.
const int kWidth = PalettePopup::kGridReserve + kColumns * (PalettePopup::kColumnWidth + 1);

class TFPaletteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings file is deleted before the session opens it, so a palette view stored by an
        // earlier run cannot change the view these tests start with.
        const QString settings = testsupport::tempRoot() + QStringLiteral("/tfpalette.ini");
        QFile::remove(settings);
        m_session = std::make_unique<Session>(Session::Options{settings, testsupport::shippedDataDir()});
        // The checks that follow guard the premises of the layout tests: a palette of over 400
        // colours fills many rows in eight columns and leaves a scroll range.
        m_session->initialiseWithNewDesign();
        ASSERT_EQ(stitch().colorsname(), QStringLiteral("DMC"));
        ASSERT_GT(stitch().Colors.size(), 400);
    }

    TStitch& stitch() { return m_session->stitch(); }
    PatternDocument& doc() { return m_session->document(); }

    // A pop-up shown at the test size, faded in.
    std::unique_ptr<TFPalette> shownPopup()
    {
        auto w = std::make_unique<TFPalette>(stitch(), doc());
        w->resize(kWidth, 300);
        w->show();
        finishFade(*w);
        return w;
    }

    static void finishFade(TFPalette& w)
    {
        // The fade is driven by calling the timer slot directly instead of running the event loop.
        // The cap of 100 steps ends the loop even if the fade never reports that it has stopped.
        for (int i = 0; i < 100 && w.fade().running(); ++i)
            w.Timer1Timer();
    }

    // The grid as drawn, in viewport coordinates.
    static QImage gridImage(TFPalette& w)
    {
        // The grab is converted to RGB32 so that pixel() returns values of one format, which can
        // be compared with qRgb values.
        return w.grid()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    static QSet<QRgb> colorsIn(const QImage& img, const QRect& r)
    {
        QSet<QRgb> set;
        // QRect's right() and bottom() are inclusive, so the loops cover every pixel of the cell.
        // Setting the alpha byte to opaque makes equal colours compare equal whatever alpha the
        // grab holds.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                set.insert(img.pixel(x, y) | 0xFF000000u);
        return set;
    }

    // The first visible cell whose swatch has white ink (dark) or black ink (light).
    static QPoint cellWithInk(TFPalette& w, bool white, const char* mustHaveText = nullptr)
    {
        // Only rows 0 to 7 are searched, so a found cell lies near the top of the grid in its
        // unscrolled position. The function returns (-1, -1) when no swatch matches.
        for (int c = 0; c < w.popup().columns(); ++c) {
            for (int r = 0; r < 8; ++r) {
                const PaletteCell cell = w.popup().cell(c, r);
                // The text is only required to be non-empty when mustHaveText is given; its
                // content is never read.
                if (cell.kind == PaletteCell::Swatch && symbolInkIsWhite(cell.color) == white
                    && (!mustHaveText || !cell.text.isEmpty()))
                    return {c, r};
            }
        }
        return {-1, -1};
    }

    void chooseView(TFPalette& w, int index)
    {
        QComboBox* box = w.viewBox();
        box->setFocus();
        // Key presses step the combo one entry at a time, so the change arrives through the same
        // signal path a user's choice takes. The loops stop exactly at the requested index.
        while (box->currentIndex() < index)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > index)
            QTest::keyClick(box, Qt::Key_Up);
    }

    std::unique_ptr<Session> m_session;
};

TEST_F(TFPaletteTest, IsABorderlessStayOnTopWindowWithTheViewList)
{
    TFPalette w(stitch(), doc());
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(w.grid()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QStringList items;
    for (int i = 0; i < w.viewBox()->count(); ++i)
        items << w.viewBox()->itemText(i);
    // The item order must match the pv constants, because later tests compare currentIndex with
    // pvNone through pvSymbol.
    EXPECT_EQ(items, QStringList({"None", "Color number", "Usage", "ColorName", "Symbol"}));
}

TEST_F(TFPaletteTest, ShowsEveryDesignColourInPaletteOrderColumnByColumn)
{
    auto w = shownPopup();
    const QList<TSimpleColorInfo>& list = stitch().colorsList;
    ASSERT_EQ(list.size(), stitch().Colors.size());
    // orderID only has to be non-decreasing, so entries with equal orderID are allowed.
    for (int i = 1; i < list.size(); ++i)
        ASSERT_LE(list[i - 1].orderID, list[i].orderID);
    // The row count rounds up. For example, 450 colours give (450 + 7) / 8 = 57 rows.
    const int rows = (list.size() + kColumns - 1) / kColumns;
    EXPECT_EQ(w->popup().columns(), kColumns);
    EXPECT_EQ(w->popup().rows(), rows);

    const QImage img = gridImage(*w);
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < 4; ++r) {
            const QRect cell = w->grid()->cellRect(c, r);
            // Cells run column by column: entry c * rows + r. With 57 rows, cell (2, 1) shows
            // entry 115.
            const ColorKey expected = list[c * rows + r].color;
            // The set must hold the swatch colour alone, so any text, border or blending inside
            // the cell fails the check.
            EXPECT_EQ(colorsIn(img, cell), QSet<QRgb>({keyToQColor(expected).rgb()}))
                << "cell " << c << "," << r;
        }
    }
    // The grid lines between the cells.
    const QRect first = w->grid()->cellRect(0, 0);
    EXPECT_EQ(first.size(), QSize(64, 24));
    // Moving one column and one row shifts the top-left by 65 and 25 pixels: the cell size plus
    // the one-pixel grid line.
    EXPECT_EQ(w->grid()->cellRect(1, 1).topLeft(), first.topLeft() + QPoint(65, 25));
}

TEST_F(TFPaletteTest, CellsPastTheEndAreHatchedInSilver)
{
    auto w = shownPopup();
    const int n = stitch().colorsList.size();
    const int rows = w->popup().rows();
    // This guards the premise that the bottom cell of the last column lies past the end of the
    // list.
    ASSERT_NE(n % rows, 0) << "the last column must have empty cells for this test";
    QScrollBar* bar = w->grid()->verticalScrollBar();
    // Scrolling to the bottom brings the last row into the viewport before the grab.
    bar->setValue(bar->maximum());
    const QImage img = gridImage(*w);
    const QRect empty = w->grid()->cellRect(kColumns - 1, rows - 1);
    ASSERT_EQ(w->popup().entryIndex(kColumns - 1, rows - 1), -1);
    // The hatch consists of exactly two colours, white and silver, with no swatch colour.
    EXPECT_EQ(colorsIn(img, empty), QSet<QRgb>({qRgb(255, 255, 255), qRgb(192, 192, 192)}));
}

// Each view draws its text in the ink of the swatch, without antialiasing: the cell holds the
// swatch colour and the ink only. "None" and cells without a text show the bare swatch.
TEST_F(TFPaletteTest, EachViewDrawsItsTextInTheInkOfTheSwatch)
{
    auto w = shownPopup();
    // Give a dark and a light colour in view some use.
    const QPoint darkAt = cellWithInk(*w, true), lightAt = cellWithInk(*w, false);
    const ColorKey dark = w->popup().cell(darkAt.x(), darkAt.y()).color;
    const ColorKey light = w->popup().cell(lightAt.x(), lightAt.y()).color;
    // The dark colour gets two stitches and the light one gets one, so the Usage view must show
    // "2" and "1".
    doc().updatePixel(0, 0, dark, true);
    doc().updatePixel(1, 0, dark, true);
    doc().updatePixel(2, 0, light, true);

    // This loop relies on the pv constants running contiguously from pvNone to pvSymbol, with the
    // same numbers as the combo indices.
    for (int view = pvNone; view <= pvSymbol; ++view) {
        SCOPED_TRACE(testing::Message() << "view " << view);
        chooseView(*w, view);
        ASSERT_EQ(w->viewBox()->currentIndex(), view);
        EXPECT_EQ(w->popup().view(), view);
        // Choosing a view updates the popup and the stored setting together.
        EXPECT_EQ(stitch().PaletteView, view);
        const QImage img = gridImage(*w);
        for (bool white : {true, false}) {
            // Every view except None needs a cell with text. In Usage only the two used colours
            // have text, and cellWithInk finds them.
            const QPoint at = cellWithInk(*w, white, view == pvNone ? nullptr : "text");
            ASSERT_GE(at.x(), 0);
            const PaletteCell cell = w->popup().cell(at.x(), at.y());
            const QRgb swatch = keyToQColor(cell.color).rgb();
            const QRgb ink = white ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            const QSet<QRgb> seen = colorsIn(img, w->grid()->cellRect(at.x(), at.y()));
            if (view == pvNone)
                EXPECT_EQ(seen, QSet<QRgb>({swatch}));
            else
                EXPECT_EQ(seen, QSet<QRgb>({swatch, ink}))
                    << "cell " << at.x() << "," << at.y() << " text " << cell.text.toStdString();
        }
        if (view == pvUsage) {
            // Used colours show their count, unused ones nothing.
            int shown = 0;
            for (int i = 0; i < kColumns * w->popup().rows(); ++i) {
                // Every cell is walked, including those past the end; i / rows gives the column
                // and i % rows the row. Cells past the end must also have empty text.
                const PaletteCell cell = w->popup().cell(i / w->popup().rows(), i % w->popup().rows());
                if (cell.color == dark)
                    EXPECT_EQ(cell.text, QStringLiteral("2"));
                else if (cell.color == light)
                    EXPECT_EQ(cell.text, QStringLiteral("1"));
                else
                    EXPECT_TRUE(cell.text.isEmpty());
                shown += cell.text.isEmpty() ? 0 : 1;
            }
            EXPECT_EQ(shown, 2);
        }
        if (view == pvColorNumber || view == pvColorName || view == pvSymbol) {
            const PaletteCell cell = w->popup().cell(0, 0);
            // Cell (0, 0) is the first palette entry. Its expected text is read from its table
            // entry: the number, the name, or the symbol at its charID.
            const TColorInfo info = stitch().Colors.value(cell.color);
            const QString expected = view == pvColorNumber ? info.colorID
                : view == pvColorName                      ? info.colorName
                                                           : QString(stitch().chars.symbolAt(info.charID));
            EXPECT_EQ(cell.text, expected);
        }
    }
}

TEST_F(TFPaletteTest, TheViewComesFromTheSettings)
{
    stitch().PaletteView = pvColorName;
    TFPalette w(stitch(), doc());
    EXPECT_EQ(w.viewBox()->currentIndex(), pvColorName);
    // A stored view of 9 is out of range. The constructor falls back to None and writes that back
    // into the setting.
    stitch().PaletteView = 9;
    TFPalette bad(stitch(), doc());
    EXPECT_EQ(bad.viewBox()->currentIndex(), pvNone);
    EXPECT_EQ(stitch().PaletteView, pvNone);
}

TEST_F(TFPaletteTest, FadesInWhenShown)
{
    TFPalette w(stitch(), doc());
    w.resize(kWidth, 300);
    w.show();
    EXPECT_EQ(w.fade().state(), PaletteFade::FadingIn);
    // Showing the window starts the fade at alpha 10 and runs the timer every 8 ms.
    EXPECT_EQ(w.fade().alpha(), 10);
    EXPECT_TRUE(w.timer()->isActive());
    EXPECT_EQ(w.timer()->interval(), 8);
    finishFade(w);
    EXPECT_EQ(w.fade().alpha(), 255);
    EXPECT_FALSE(w.timer()->isActive());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(TFPaletteTest, ClickingASwatchChoosesItsColourAndFadesOut)
{
    auto w = shownPopup();
    QSignalSpy chosen(w.get(), &TFPalette::colorChosen);
    const int rows = w->popup().rows();
    // Under the column-by-column layout, cell (2, 1) shows entry 2 * rows + 1.
    const ColorKey expected = stitch().colorsList[2 * rows + 1].color;
    // The chosen colour must differ from the current draw colour, or the click could not be seen
    // to change it.
    ASSERT_NE(stitch().drawcolor(), expected);
    QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, w->grid()->cellRect(2, 1).center());
    EXPECT_EQ(stitch().drawcolor(), expected);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().first().value<ColorKey>(), expected);
    EXPECT_EQ(w->fade().state(), PaletteFade::FadingOut);
    finishFade(*w);
    EXPECT_FALSE(w->isVisible());
    // The alpha reads 255 again once the fade-out has hidden the window.
    EXPECT_EQ(w->fade().alpha(), 255);
}

TEST_F(TFPaletteTest, ClickingPastTheEndOrOnAGridLineDoesNothing)
{
    auto w = shownPopup();
    QScrollBar* bar = w->grid()->verticalScrollBar();
    bar->setValue(bar->maximum());
    const ColorKey before = stitch().drawcolor();
    const QRect empty = w->grid()->cellRect(kColumns - 1, w->popup().rows() - 1);
    QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, empty.center());
    const QRect first = w->grid()->cellRect(0, w->popup().rows() - 1);
    // first.right() + 1 is the grid line just right of the cell, so this click hits no cell.
    QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {},
                      QPoint(first.right() + 1, first.center().y()));
    EXPECT_EQ(stitch().drawcolor(), before);
    // Neither click starts a fade, so the window stays up.
    EXPECT_EQ(w->fade().state(), PaletteFade::Idle);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(TFPaletteTest, LosingTheFocusFadesOutAndTellsThePaletteButton)
{
    auto w = shownPopup();
    QSignalSpy deactivated(w.get(), &TFPalette::deactivated);
    QSignalSpy panels(w.get(), &TFPalette::colorPanelsUpdate);
    // The slot is called directly to stand in for the window losing focus.
    w->FormDeactivate();
    EXPECT_EQ(deactivated.size(), 1);
    EXPECT_EQ(panels.size(), 1);
    EXPECT_EQ(w->fade().state(), PaletteFade::FadingOut);
    finishFade(*w);
    EXPECT_FALSE(w->isVisible());
    // Shown again: the snapshot is taken afresh and the window fades in once more.
    stitch().colorsList.clear();
    w->show();
    EXPECT_EQ(stitch().colorsList.size(), stitch().Colors.size());
    EXPECT_EQ(w->fade().state(), PaletteFade::FadingIn);
}

TEST_F(TFPaletteTest, ShowPalettePopupKeepsOneWindowPerParent)
{
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    TFPalette* a = showPalettePopup(&parent, stitch(), doc());
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible());
    EXPECT_GE(a->popup().columns(), 1);
    a->close();
    TFPalette* b = showPalettePopup(&parent, stitch(), doc());
    // The second call returns the same window, so the helper keeps one window per parent and can
    // show it again after close().
    EXPECT_EQ(a, b);
    EXPECT_TRUE(b->isVisible());
}

} // namespace
