/*
 * Shows a floating colour popup: a frameless, always-on-top tool window with a text-view combo
 * above a PaletteGrid that paints the cells of a PalettePopup. PaletteGrid maps pixels to cells
 * through kPitchX and kPitchY, each being one cell plus a one-pixel grid line, and scrolls only
 * vertically. Each time it is shown, TFPalette starts a fade in, takes a snapshot of the popup and
 * lays the grid out for its width. A cell click or the loss of activation starts a fade out, which
 * a QTimer drives through PaletteFade until it reports Close. showPalettePopup reuses an existing
 * child named FPalette, sizes it for the colour count and places it at the cursor inside the
 * screen.
 */
#include "TFPalette.h"

#include "core/PatternDocument.h"
#include "core/SymbolFont.h"
#include "core/TStitch.h"

#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// With these pitches, column c starts at x = c * kPitchX and row r at y = r * kPitchY, before
// scrolling.
constexpr int kPitchX = PalettePopup::kColumnWidth + 1; // column and its grid line
constexpr int kPitchY = PalettePopup::kRowHeight + 1;
// paintEvent fills the whole viewport in this colour; the one pixel left between cells shows
// through as the grid lines.
const QColor kGridLine(0xC0, 0xC0, 0xC0);
const QColor kHatch(192, 192, 192);

} // namespace

void paintPaletteCell(QPainter& painter, const QRect& rect, const PaletteCell& cell,
                      const QRawFont& symbolFont)
{
    painter.save();
    // An empty cell is drawn white with a grey diagonal-cross hatch and gets no text. The
    // rectangle is shrunk by one pixel so the outline stays inside the cell.
    if (cell.kind == PaletteCell::Empty) {
        painter.fillRect(rect, Qt::white);
        painter.setPen(Qt::white);
        painter.setBrush(QBrush(kHatch, Qt::DiagCrossPattern));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.restore();
        return;
    }
    painter.fillRect(rect, keyToQColor(cell.color));
    const QColor ink = cell.whiteInk ? Qt::white : Qt::black;
    // Text starts at the cell height less the margin; the symbol font is built at the same height.
    const int startHeight = rect.height() - PalettePopup::kTextMargin;
    switch (cell.font) {
    case PaletteCell::NoText:
        break;
    case PaletteCell::NumberFont:
        painter.setFont(PalettePopup::textFont(cell.font, startHeight));
        painter.setPen(ink);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, cell.text);
        break;
    case PaletteCell::NameFont: {
        // Names can be long: fitTextHeight is given a measure of the text's width at a pixel size,
        // starting from startHeight and bounded by the cell width, and the height it returns sets
        // the font.
        const int h = PalettePopup::fitTextHeight(cell.text, startHeight, rect.width(), [&](int px) {
            return QFontMetrics(PalettePopup::textFont(cell.font, px)).horizontalAdvance(cell.text);
        });
        painter.setFont(PalettePopup::textFont(cell.font, h));
        painter.setPen(ink);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, cell.text);
        break;
    }
    case PaletteCell::SymbolFont:
        // Only the first character of the text is drawn as a symbol; empty text draws nothing.
        if (!cell.text.isEmpty())
            drawSymbolCentered(painter, symbolFont, cell.text.at(0).unicode(), rect, ink);
        break;
    }
    painter.restore();
}

// --- the grid ---

PaletteGrid::PaletteGrid(PalettePopup& popup, QWidget* parent) : QAbstractScrollArea(parent), m_popup(popup)
{
    setObjectName(QStringLiteral("GridPalette"));
    // No horizontal scroll bar: relayout fits the columns to the width instead.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // One arrow step scrolls exactly one row.
    verticalScrollBar()->setSingleStep(kPitchY);
    // paintEvent covers the whole viewport itself, so no background fill is needed.
    viewport()->setAutoFillBackground(false);
}

QRect PaletteGrid::cellRect(int column, int row) const
{
    // Rows move up by the scroll value, so the top row can be partly hidden.
    return QRect(column * kPitchX, row * kPitchY - verticalScrollBar()->value(), PalettePopup::kColumnWidth,
                 PalettePopup::kRowHeight);
}

bool PaletteGrid::cellAt(const QPoint& pos, int& column, int& row) const
{
    // Converts the point to content coordinates: a click at y = 5 with the bar at 30 lands on
    // content y = 35.
    const int y = pos.y() + verticalScrollBar()->value();
    // Negative positions are refused before dividing, because integer division truncates toward
    // zero and would put x = -1 in column 0.
    if (pos.x() < 0 || y < 0)
        return false;
    column = pos.x() / kPitchX;
    row = y / kPitchY;
    // Grid lines belong to no cell.
    if (pos.x() % kPitchX >= PalettePopup::kColumnWidth || y % kPitchY >= PalettePopup::kRowHeight)
        return false;
    // Cells beyond the popup's current layout are not cells either.
    return column < m_popup.columns() && row < m_popup.rows();
}

void PaletteGrid::relayout()
{
    // The popup is laid out for the current width first; the scroll range then follows from its
    // row count.
    m_popup.layout(width());
    updateScrollBar();
    viewport()->update();
}

void PaletteGrid::updateScrollBar()
{
    const int content = m_popup.rows() * kPitchY;
    QScrollBar* bar = verticalScrollBar();
    // The page step is never below 1, even before the viewport has a height.
    bar->setPageStep(std::max(1, viewport()->height()));
    // Only the overflow is scrollable: content 300 px high in a 200 px viewport gives a range of 0
    // to 100, and content that fits gives 0 to 0.
    bar->setRange(0, std::max(0, content - viewport()->height()));
}

void PaletteGrid::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), kGridLine);
    const int top = verticalScrollBar()->value();
    const int firstRow = top / kPitchY;
    // Only the rows in view are painted. With no rows, lastRow is -1 and the loop does not run.
    const int lastRow = std::min(m_popup.rows() - 1, (top + viewport()->height()) / kPitchY);
    // The last column counted may be only partly visible; it is painted and clipped.
    const int lastColumn = std::min(m_popup.columns() - 1, viewport()->width() / kPitchX);
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = 0; c <= lastColumn; ++c)
            paintPaletteCell(p, cellRect(c, r), m_popup.cell(c, r), m_symbolFont);
    }
}

void PaletteGrid::mousePressEvent(QMouseEvent* event)
{
    int c = 0, r = 0;
    // Only left-button presses on a cell, not on a grid line, emit a click.
    if (event->button() == Qt::LeftButton && cellAt(event->position().toPoint(), c, r))
        emit cellClicked(c, r);
}

void PaletteGrid::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, so the viewport already has its new size when relayout reads
    // it.
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// --- the window ---

TFPalette::TFPalette(TStitch& stitch, PatternDocument& document, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_stitch(stitch),
      m_document(document), m_popup(stitch)
{
    // The constructor gives the window the Tool, frameless and stay-on-top flags.
    setObjectName(QStringLiteral("FPalette"));
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("PanelTop"));
    m_label = new QLabel(m_bar);
    m_view = new QComboBox(m_bar);
    m_view->setObjectName(QStringLiteral("ComboPaletteView"));
    // The combo items follow viewItems' order, so a combo index is a popup view index and
    // translateUi can rename items by position.
    m_view->addItems(PalettePopup::viewItems());
    m_label->setBuddy(m_view);
    auto* barLayout = new QHBoxLayout(m_bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    barLayout->addWidget(m_label);
    barLayout->addWidget(m_view);
    barLayout->addStretch();

    m_grid = new PaletteGrid(m_popup, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_grid, 1);

    m_timer = new QTimer(this);
    m_timer->setInterval(PaletteFade::kInterval);
    connect(m_timer, &QTimer::timeout, this, &TFPalette::Timer1Timer);
    connect(m_grid, &PaletteGrid::cellClicked, this, &TFPalette::GridPaletteSelectCell);
    // activated fires only for the user's choices, not for the setCurrentIndex calls made in
    // FormCreate and FormShow.
    connect(m_view, &QComboBox::activated, this, &TFPalette::ComboPaletteViewChange);
    // Counts and symbols change while the window is open (drawing, undo): repaint.
    connect(&m_document, &PatternDocument::colorUsageChanged, m_grid->viewport(),
            qOverload<>(&QWidget::update));
    connect(&m_document, &PatternDocument::designReset, m_grid->viewport(), qOverload<>(&QWidget::update));

    translateUi();
    // Runs after the translation; it lets the popup set itself up, then shows its view in the
    // combo.
    FormCreate();
}

void TFPalette::translateUi()
{
    m_label->setText(m_stitch.translate(QStringLiteral("Show text :")));
    const QStringList items = PalettePopup::viewItems();
    for (int i = 0; i < items.size(); ++i)
        m_view->setItemText(i, m_stitch.translate(items[i]));
}

void TFPalette::FormCreate()
{
    m_popup.FormCreate();
    m_view->setCurrentIndex(m_popup.view());
}

void TFPalette::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TFPalette::FormShow()
{
    // The fade's start opacity is applied at once, so the window does not first show at full
    // opacity.
    m_fade.startIn();
    applyAlpha();
    // A new snapshot is taken on each showing, since the window can be reused for later popups.
    m_popup.takeSnapshot();
    m_grid->setSymbolFont(
        symbolRawFont(m_stitch.chars.fontname(), PalettePopup::kRowHeight - PalettePopup::kTextMargin));
    m_grid->relayout();
    m_view->setCurrentIndex(m_popup.view());
    m_grid->viewport()->update();
    m_timer->start();
}

void TFPalette::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PanelPaletteResize();
}

void TFPalette::PanelPaletteResize() { m_grid->relayout(); }

void TFPalette::GridPaletteSelectCell(int column, int row)
{
    // Clicks during a fade out are ignored, as are cells that selectCell refuses.
    if (m_fade.state() == PaletteFade::FadingOut || !m_popup.selectCell(column, row))
        return;
    // The colour announced is the stitch's draw colour after the selection has changed it.
    emit colorChosen(m_stitch.drawcolor());
    emit colorPanelsUpdate();
    m_fade.startOut();
    m_timer->start();
}

void TFPalette::ComboPaletteViewChange(int index)
{
    m_popup.setView(index);
    m_grid->viewport()->update();
}

void TFPalette::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only the loss of activation matters; gaining it does nothing here.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        FormDeactivate();
}

void TFPalette::FormDeactivate()
{
    emit deactivated();
    emit colorPanelsUpdate();
    // Closing at the end of a fade also takes the focus away: nothing more to fade then.
    if (!isVisible() || m_fade.state() == PaletteFade::FadingOut)
        return;
    m_fade.startOut();
    m_timer->start();
}

void TFPalette::Timer1Timer()
{
    const PaletteFade::Result r = m_fade.tick();
    // The timer stops when the fade stops running. Close shuts the window, and the final alpha is
    // still applied.
    if (!m_fade.running())
        m_timer->stop();
    if (r == PaletteFade::Close)
        close();
    applyAlpha();
}

// Converts the 0 to 255 alpha to Qt's 0.0 to 1.0 opacity; 128 gives about 0.5.
void TFPalette::applyAlpha() { setWindowOpacity(m_fade.alpha() / 255.0); }

QSize TFPalette::preferredSize(int colorCount, int columns, int maxRows) const
{
    // At least one column, which also keeps the division below from dividing by zero.
    columns = std::max(1, columns);
    // Rounds the row count up: 25 colours in 8 columns gives (25 + 7) / 8 = 4 rows, then clamped
    // to between 1 and maxRows, with a maxRows below 1 read as 1.
    const int rows = std::clamp((colorCount + columns - 1) / columns, 1, std::max(1, maxRows));
    const int frame = 2 * m_grid->frameWidth();
    // The grid's reserve plus the columns sets the width; the bar, the rows and the grid's frame
    // on both sides set the height.
    return QSize(PalettePopup::kGridReserve + columns * kPitchX,
                 m_bar->sizeHint().height() + rows * kPitchY + frame);
}

TFPalette* showPalettePopup(QWidget* parent, TStitch& stitch, PatternDocument& document,
                            SettingsStore* settings)
{
    // A popup already made for this parent is reused. Without a parent a new one is made on each
    // call.
    auto* popup = parent
        ? parent->findChild<TFPalette*>(QStringLiteral("FPalette"), Qt::FindDirectChildrenOnly)
        : nullptr;
    if (!popup)
        popup = new TFPalette(stitch, document, parent);
    popup->popup().setSettings(settings);
    // Only the colour count is passed; the column and row limits take preferredSize's defaults.
    const QSize size = popup->preferredSize(stitch.Colors.size());
    QPoint pos = QCursor::pos();
    if (const QScreen* screen = parent ? parent->screen() : popup->screen()) {
        const QRect area = screen->availableGeometry();
        // Keeps the popup inside the available screen area. The max stops the upper bound from
        // falling below the lower one when the popup is wider than the area: with the area from 0
        // to 1919 and a width of 300, x is held to 0..1619.
        pos.setX(std::clamp(pos.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        pos.setY(std::clamp(pos.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    }
    popup->setGeometry(QRect(pos, size));
    popup->show();
    popup->raise();
    // Activation is asked for because losing it is what starts the fade out.
    popup->activateWindow();
    return popup;
}
