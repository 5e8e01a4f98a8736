/*
 * Shows the view's rendered chart in a scroll area and passes pointer and wheel input to the tool
 * controller. The scroll bars count whole cells, and their values are kept equal to the view's
 * scroll position. After every scroll, zoom, resize or design change, the cell size and first
 * visible cell go to the tools as a PointerMapping, which the tools use to turn widget points into
 * cells. While the widget sets the bars itself, m_updatingBars stops the bars' own scroll
 * notifications from moving the view a second time.
 */
#include "ChartWidget.h"

#include "AppCursors.h"
#include "editing/ToolController.h"
#include "view/ChartView.h"
#include "view/ZoomList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

// Takes references to the view and the tools and keeps them, so both must outlive the widget.
ChartWidget::ChartWidget(ChartView& view, ToolController& tools, QWidget* parent)
    : QAbstractScrollArea(parent), m_view(view), m_tools(tools)
{
    setObjectName(QStringLiteral("ChartImage"));
    horizontalScrollBar()->setObjectName(QStringLiteral("HScroll"));
    verticalScrollBar()->setObjectName(QStringLiteral("VScroll"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    // Mouse tracking lets moves without a pressed button reach the tools too.
    viewport()->setMouseTracking(true);
    // paintEvent covers every pixel of its rectangle, with the image or the grey fill, so Qt need
    // not clear the background first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Only the rectangle the view reports is scheduled for repainting.
    connect(&m_view, &ChartView::repainted, viewport(), [this](const QRect& r) { viewport()->update(r); });
    updateScrollRanges();
    setToolCursor(tools.mode());
}

PointerMapping ChartWidget::mapping() const
{
    const QSize cell = m_view.cellSize();
    const QPoint s = m_view.scrollPosition();
    return PointerMapping{cell.width(), cell.height(), s.x(), s.y()};
}

QPoint ChartWidget::scrollPosition() const { return m_view.scrollPosition(); }

void ChartWidget::setScrollPosition(QPoint firstCell)
{
    // The bars clamp; the view follows both at once, so a diagonal scroll repaints once.
    m_updatingBars = true;
    // Setting the bars with m_updatingBars on keeps scrollContentsBy from moving the view twice.
    horizontalScrollBar()->setValue(firstCell.x());
    verticalScrollBar()->setValue(firstCell.y());
    m_updatingBars = false;
    // The view takes the clamped values. A request for column -3 gives column 0.
    m_view.setScrollPosition(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
    syncMapping();
}

void ChartWidget::scrollByCells(QPoint cells) { setScrollPosition(scrollPosition() + cells); }

void ChartWidget::zoomTo(int value, QPoint anchor)
{
    const int old = m_view.zoom();
    // The cell under the anchor is found with the old mapping, before the zoom changes.
    const QPoint cell = mapping().cellAt(anchor);
    m_view.setZoom(value);
    updateScrollRanges();
    if (m_view.zoom() != old) {
        const QSize c = m_view.cellSize();
        // This keeps the anchored cell under the pointer. With new 20-pixel cells, anchor x 130
        // and cell 50, the first column is 50 - 6 = 44, which puts cell 50 at pixels 120 to 139.
        // This runs only if the view's zoom really changed.
        setScrollPosition(QPoint(cell.x() - anchor.x() / c.width(), cell.y() - anchor.y() / c.height()));
    }
    syncMapping();
}

void ChartWidget::designChanged()
{
    updateScrollRanges();
    syncMapping();
    viewport()->update();
}

void ChartWidget::setToolCursor(TMode mode) { viewport()->setCursor(AppCursors::forMode(mode)); }

void ChartWidget::updateScrollRanges()
{
    // Whole cells: one step per cell, one page per visible screenful.
    m_updatingBars = true;
    const QSize cell = m_view.cellSize();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setRange(0, m_view.hScrollMaximum());
    v->setRange(0, m_view.vScrollMaximum());
    // A viewport 800 pixels wide with 20-pixel cells gives a page of 40 cells. The qMax calls
    // guard a zero cell size and a viewport smaller than one cell.
    h->setPageStep(qMax(1, viewport()->width() / qMax(1, cell.width())));
    v->setPageStep(qMax(1, viewport()->height() / qMax(1, cell.height())));
    h->setValue(m_view.scrollPosition().x());
    v->setValue(m_view.scrollPosition().y());
    m_updatingBars = false;
    // When a smaller range has clamped a bar, the view follows the clamped value.
    if (QPoint(h->value(), v->value()) != m_view.scrollPosition())
        m_view.setScrollPosition(QPoint(h->value(), v->value()));
}

void ChartWidget::syncMapping() { m_tools.setMapping(mapping()); }

void ChartWidget::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    const QImage& img = m_view.image();
    const QRect r = event->rect();
    // The image and the viewport share coordinates, so only the damaged rectangle is copied.
    p.drawImage(r.topLeft(), img, r);
    // Pixels beyond the image (the widget grew before the view followed) show the outside grey.
    for (const QRect& part : QRegion(r).subtracted(QRegion(img.rect())))
        p.fillRect(part, QColor::fromRgb(ChartView::kOutsideColor));
}

void ChartWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The base class runs first, so the viewport already has its new size when the view is told.
    m_view.setViewportSize(viewport()->size());
    updateScrollRanges();
    syncMapping();
}

void ChartWidget::scrollContentsBy(int, int)
{
    // Changes made by this widget are skipped here, because the code that made them updates the
    // view itself.
    if (m_updatingBars)
        return;
    m_view.setScrollPosition(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
    syncMapping();
}

void ChartWidget::mousePressEvent(QMouseEvent* event)
{
    // Every button acts as the primary one.
    syncMapping();
    // The mapping is refreshed before every event, so the tools always work with the current cell
    // size and scroll position.
    m_tools.mousePress(event->position().toPoint());
    event->accept();
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event)
{
    syncMapping();
    m_tools.mouseMove(event->position().toPoint());
    event->accept();
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The gesture ends when the last button comes up.
    if (event->buttons() != Qt::NoButton)
        return;
    syncMapping();
    m_tools.mouseRelease(event->position().toPoint());
    event->accept();
}

void ChartWidget::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        // One zoom-list step per notch, around the pointer.
        m_zoomRemainder += delta.y() != 0 ? delta.y() : delta.x();
        int value = m_view.zoom();
        // Deltas of 120 make one notch, and smaller ones add up: four touchpad events of 30 give
        // one zoom step. Leftovers below 120 stay in m_zoomRemainder for the next event.
        while (m_zoomRemainder >= 120) {
            value = ZoomList::zoomIn(value);
            m_zoomRemainder -= 120;
        }
        while (m_zoomRemainder <= -120) {
            value = ZoomList::zoomOut(value);
            m_zoomRemainder += 120;
        }
        if (value != m_view.zoom()) {
            zoomTo(value, event->position().toPoint());
            // Sent only when the zoom changed, with the zoom the view actually took.
            emit zoomChanged(m_view.zoom());
        }
        event->accept();
        return;
    }
    // Plain wheel scrolls rows, Shift+wheel (or a sideways wheel) columns.
    const bool sideways = (event->modifiers() & Qt::ShiftModifier) || (delta.y() == 0 && delta.x() != 0);
    m_wheelRemainder += delta.y() != 0 ? delta.y() : delta.x();
    // Integer division truncates toward zero, so a negative leftover is kept: -150 gives notches
    // -1 and a remainder of -30.
    const int notches = m_wheelRemainder / 120;
    m_wheelRemainder -= notches * 120;
    if (notches != 0) {
        // A positive delta, the wheel turned away from the user, scrolls toward the first cells,
        // kWheelCells per notch.
        const int cells = -notches * kWheelCells;
        scrollByCells(sideways ? QPoint(cells, 0) : QPoint(0, cells));
    }
    event->accept();
}
