/*
 * Shows one image scaled to fit the widget with its aspect ratio kept and centred over the window
 * colour. setPicture stores the image and schedules a repaint, and paintEvent draws it into the
 * rectangle from pictureRect.
 */
#include "MotifPreview.h"

#include <QPainter>

MotifPreview::MotifPreview(QWidget* parent) : QWidget(parent) { setMinimumSize(160, 160); }

void MotifPreview::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

QRect MotifPreview::pictureRect() const
{
    if (m_picture.isNull() || width() <= 0 || height() <= 0)
        return {};
    // For example, a 200 x 100 image in a 160 x 160 widget becomes 160 x 80 at (0, 40).
    const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void MotifPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QRect target = pictureRect();
    if (target.isEmpty())
        return;
    // Smoothing is off, so enlarged pixels stay sharp blocks.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(target, m_picture);
}
