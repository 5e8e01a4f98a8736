/*
 * Shows the step-1 picture and lets the mouse move or resize the model's rubber band over it. A
 * press records the start point, the band's frame and which part was hit; each move then rebuilds
 * the frame from those start values plus the total mouse offset and hands it to the model with the
 * kind of drag. When no button is held, moves only set the cursor to suit the part under the
 * mouse, or the wait cursor while busy. The widget's size follows the model's selection view size,
 * so the enclosing scroll area scrolls over it.
 */
#include "WizardSelectionView.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace wizard_detail {

SelectionView::SelectionView(WizardModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    // Tracking delivers moves with no button held, which mouseMoveEvent uses to update the cursor.
    setMouseTracking(true);
}

void SelectionView::setImage(const QImage& image)
{
    m_image = image;
    fitToModel();
}

void SelectionView::fitToModel()
{
    // Without a source the size is empty.
    const QSize s = m_model.hasSource() ? m_model.selectionViewSize() : QSize();
    resize(s);
    // The minimum size keeps the enclosing scroll area from shrinking the widget below the
    // picture.
    setMinimumSize(s);
    update();
}

void SelectionView::setBusy(bool busy)
{
    m_busy = busy;
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void SelectionView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // An image of exactly the widget's size is drawn 1:1; any other size is stretched to the
    // widget until the image at the new zoom arrives.
    if (m_image.size() == size())
        p.drawImage(0, 0, m_image);
    else if (!m_image.isNull())
        p.drawImage(rect(), m_image);
    if (!m_model.rubberVisible())
        return;
    // drawRect outlines one pixel beyond a QRect's width and height, so shrinking by one keeps the
    // outline on the frame's own pixels.
    const QRect f = m_model.rubberFrame().toRect().adjusted(0, 0, -1, -1);
    // A stipple of yellow, yellow, black.
    QPen pen(Qt::yellow);
    pen.setDashPattern({2, 1});
    // A solid black outline is drawn first and the dashed yellow one over it, so the gaps of the
    // dash pattern show black.
    p.setPen(QPen(Qt::black));
    p.drawRect(f);
    p.setPen(pen);
    p.drawRect(f);
}

void SelectionView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // The start point and frame are kept so each move works from the total offset since the press
    // rather than adding up small steps.
    m_dragStart = e->position();
    m_frameStart = m_model.rubberFrame();
    m_kind = hit(e->position());
    // A press outside the band's grab area starts no drag.
    m_dragging = m_kind.has_value();
}

void SelectionView::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_dragging) {
        setCursor(m_busy ? Qt::WaitCursor : cursorFor(hit(e->position())));
        return;
    }
    // For example, a Left drag pressed at (50,40) and now at (60,35) moves the frame's left edge
    // 10 pixels right and ignores the vertical offset.
    const QPointF d = e->position() - m_dragStart;
    QRectF f = m_frameStart;
    using D = WizardModel::Drag;
    switch (*m_kind) {
    case D::Move:
        f.translate(d);
        break;
    case D::Left:
        f.setLeft(f.left() + d.x());
        break;
    case D::Right:
        f.setRight(f.right() + d.x());
        break;
    case D::Top:
        f.setTop(f.top() + d.y());
        break;
    case D::Bottom:
        f.setBottom(f.bottom() + d.y());
        break;
    case D::TopLeft:
        f.setTopLeft(f.topLeft() + d);
        break;
    case D::TopRight:
        f.setTopRight(f.topRight() + d);
        break;
    case D::BottomLeft:
        f.setBottomLeft(f.bottomLeft() + d);
        break;
    case D::BottomRight:
        f.setBottomRight(f.bottomRight() + d);
        break;
    }
    m_model.RubberResize(f, *m_kind);
    update();
}

void SelectionView::mouseReleaseEvent(QMouseEvent*) { m_dragging = false; }

std::optional<WizardModel::Drag> SelectionView::hit(QPointF p) const
{
    using D = WizardModel::Drag;
    const QRectF f = m_model.rubberFrame();
    // Grab margin in pixels on each side of every edge.
    constexpr double g = 4;
    if (!f.adjusted(-g, -g, g, g).contains(p))
        return std::nullopt;
    const bool l = std::abs(p.x() - f.left()) <= g, r = std::abs(p.x() - f.right()) <= g;
    const bool t = std::abs(p.y() - f.top()) <= g, b = std::abs(p.y() - f.bottom()) <= g;
    // Corners are tested before edges, and left before right: on a frame narrower than 8 pixels
    // both side tests can pass, and the left one wins.
    if (t && l)
        return D::TopLeft;
    if (t && r)
        return D::TopRight;
    if (b && l)
        return D::BottomLeft;
    if (b && r)
        return D::BottomRight;
    if (l)
        return D::Left;
    if (r)
        return D::Right;
    if (t)
        return D::Top;
    if (b)
        return D::Bottom;
    // Within the grab area but not near any edge: the inside of the band.
    return D::Move;
}

Qt::CursorShape SelectionView::cursorFor(std::optional<WizardModel::Drag> k)
{
    using D = WizardModel::Drag;
    if (!k)
        return Qt::ArrowCursor;
    switch (*k) {
    case D::Move:
        return Qt::SizeAllCursor;
    case D::Left:
    case D::Right:
        return Qt::SizeHorCursor;
    case D::Top:
    case D::Bottom:
        return Qt::SizeVerCursor;
    case D::TopLeft:
    case D::BottomRight:
        return Qt::SizeFDiagCursor;
    // Covers the two remaining corners, TopRight and BottomLeft.
    default:
        return Qt::SizeBDiagCursor;
    }
}

} // namespace wizard_detail
