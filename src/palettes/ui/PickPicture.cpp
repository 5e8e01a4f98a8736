/*
 * A scroll area that shows a QImage at a zoom percentage and maps viewport points to picture
 * pixels. Scroll bar values are in scaled pixels: pixelAt adds them to the viewport position and
 * divides by the zoom. While the pointer is over the picture, a timer steps m_phase through
 * kOutlineColors to animate the outline of the pick square; hideOutline stops it. The widget emits
 * released with the pixel under a mouse release, wheelSteps for plain wheel notches, and
 * zoomChanged after setPicture or setZoom.
 */
#include "PickPicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// The outline is drawn in one of these colours at a time, in this order, and the timer wraps back
// to the first after the twelfth.
const std::array<QColor, 12> PickPicture::kOutlineColors = {
    QColor(1, 2, 3),       QColor(26, 68, 97),    QColor(42, 109, 156),  QColor(75, 154, 207),
    QColor(139, 189, 224), QColor(198, 222, 240), QColor(247, 250, 253), QColor(198, 222, 240),
    QColor(139, 189, 224), QColor(75, 154, 207),  QColor(42, 109, 156),  QColor(26, 68, 97)};

PickPicture::PickPicture(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Mouse tracking delivers move events without a pressed button, so the outline can follow the
    // pointer.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::CrossCursor);
    m_timer = new QTimer(this);
    m_timer->setInterval(kOutlineInterval);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Each timer tick moves to the next colour and repaints.
        m_phase = (m_phase + 1) % int(kOutlineColors.size());
        viewport()->update();
    });
    // The widget stays disabled until a non-null picture is set.
    setEnabled(false);
    updateScrollBars();
}

void PickPicture::setPicture(const QImage& picture)
{
    m_picture = picture;
    // The zoom is reset directly to 100 rather than through setZoom, so zoomChanged is emitted
    // below even when the zoom was already 100.
    m_zoom = 100;
    hideOutline();
    setEnabled(!picture.isNull());
    updateScrollBars();
    // Scrolling to the top-left comes after updateScrollBars, so the ranges already fit the new
    // picture.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit zoomChanged(m_zoom);
}

void PickPicture::setZoom(int percent)
{
    // Values are clamped to the first and last entry of kZooms, but any percentage in between is
    // kept even if it is not in the list.
    percent = std::clamp(percent, kZooms.front(), kZooms.back());
    if (percent == m_zoom)
        return;
    // The picture point at the middle of the view stays there.
    const QSize view = viewport()->size();
    // For example, a scroll value of 100, a view width of 400 and zoom 100 put picture x = 300 at
    // the middle. At zoom 200 the new value is 300 * 2 - 200 = 400. The scroll bar clamps it to
    // its new range.
    const double cx = (horizontalScrollBar()->value() + view.width() / 2.0) * 100.0 / m_zoom;
    const double cy = (verticalScrollBar()->value() + view.height() / 2.0) * 100.0 / m_zoom;
    m_zoom = percent;
    updateScrollBars();
    horizontalScrollBar()->setValue(int(std::lround(cx * m_zoom / 100.0 - view.width() / 2.0)));
    verticalScrollBar()->setValue(int(std::lround(cy * m_zoom / 100.0 - view.height() / 2.0)));
    viewport()->update();
    emit zoomChanged(m_zoom);
}

void PickPicture::setCursorSize(int size)
{
    m_size = size;
    viewport()->update();
}

void PickPicture::setShape(Shape shape)
{
    m_shape = shape;
    viewport()->update();
}

QSize PickPicture::scaledSize() const
{
    // The 64-bit product keeps width times zoom from overflowing int; the result is truncated.
    return QSize(int(qint64(m_picture.width()) * m_zoom / 100),
                 int(qint64(m_picture.height()) * m_zoom / 100));
}

void PickPicture::updateScrollBars()
{
    const QSize s = scaledSize();
    const QSize view = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // The range is the amount by which the scaled picture exceeds the view. For example, 1000
    // scaled pixels in a 400-pixel view give 0..600, and a picture that fits gives 0..0 with the
    // bar disabled.
    h->setRange(0, std::max(0, s.width() - view.width()));
    h->setPageStep(view.width());
    // One arrow step is a tenth of the zoom: 10 pixels at 100%, and at least 1.
    h->setSingleStep(std::max(1, m_zoom / 10));
    h->setEnabled(s.width() > view.width());
    v->setRange(0, std::max(0, s.height() - view.height()));
    v->setPageStep(view.height());
    v->setSingleStep(std::max(1, m_zoom / 10));
    v->setEnabled(s.height() > view.height());
}

std::optional<QPoint> PickPicture::pixelAt(const QPoint& viewportPos) const
{
    if (m_picture.isNull())
        return std::nullopt;
    const qint64 x = viewportPos.x() + horizontalScrollBar()->value();
    const qint64 y = viewportPos.y() + verticalScrollBar()->value();
    const QSize s = scaledSize();
    if (x < 0 || y < 0 || x >= s.width() || y >= s.height())
        return std::nullopt;
    // For example, at zoom 200 a scaled x of 401 maps to picture pixel 200.
    return QPoint(int(x * 100 / m_zoom), int(y * 100 / m_zoom));
}

void PickPicture::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    // The window colour covers the parts of the view that the picture does not reach.
    p.fillRect(viewport()->rect(), palette().color(QPalette::Window));
    if (m_picture.isNull())
        return;
    p.save();
    // Translating before scaling keeps the scroll offset in scaled pixels while the image is drawn
    // in picture pixels.
    p.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    p.scale(m_zoom / 100.0, m_zoom / 100.0);
    p.drawImage(0, 0, m_picture);
    p.restore();
    if (!m_inside)
        return;
    // The outline of the square the pick averages, scaled with the picture.
    const double side = std::max(1.0, m_size * m_zoom / 100.0);
    const QRectF r(m_pointer.x() - side / 2.0, m_pointer.y() - side / 2.0, side, side);
    p.setPen(QPen(kOutlineColors[size_t(m_phase)], 1));
    p.setBrush(Qt::NoBrush);
    if (m_shape == Circle)
        p.drawEllipse(r);
    else
        p.drawRect(r);
}

void PickPicture::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// Painting reads the scroll values itself, so a scroll only needs a repaint.
void PickPicture::scrollContentsBy(int, int) { viewport()->update(); }

void PickPicture::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // The outline shows only while pixelAt finds a picture pixel under the pointer; elsewhere it
    // is hidden and the timer stopped.
    if (pixelAt(pos)) {
        m_pointer = pos;
        m_inside = true;
        // The timer is started only once, so moving the pointer does not restart the colour cycle.
        if (!m_timer->isActive())
            m_timer->start();
    } else {
        hideOutline();
    }
    viewport()->update();
}

void PickPicture::hideOutline()
{
    m_inside = false;
    m_timer->stop();
    viewport()->update();
}

void PickPicture::leaveEvent(QEvent* event)
{
    QAbstractScrollArea::leaveEvent(event);
    hideOutline();
}

void PickPicture::mouseReleaseEvent(QMouseEvent* event)
{
    // Any released button emits, and only over a picture pixel.
    if (const auto pixel = pixelAt(event->position().toPoint()))
        emit released(*pixel);
}

void PickPicture::wheelEvent(QWheelEvent* event)
{
    // Whole notches of 120; a fine-grained wheel adds up to one.
    m_wheelRest += event->angleDelta().y();
    // Deltas add up to whole notches. Two events of 60 give 0 steps and then 1. A rest of -150
    // gives -1 step and keeps -30, because division truncates toward zero.
    const int steps = m_wheelRest / 120;
    m_wheelRest -= steps * 120;
    // The event is accepted even with no whole step, so it does not reach the parent.
    event->accept();
    if (steps == 0)
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        auto it = std::find(kZooms.begin(), kZooms.end(), m_zoom);
        // A zoom that is not in the list, set through setZoom, starts the step from list index 2.
        const int i = it == kZooms.end() ? 2 : int(it - kZooms.begin());
        // The new index is clamped to the list, so scrolling past either end stays at the first or
        // last zoom.
        setZoom(kZooms[size_t(std::clamp(i + steps, 0, int(kZooms.size()) - 1))]);
        return;
    }
    emit wheelSteps(steps);
}
