/*
 * Paints the held image scaled to fit the widget, with its aspect ratio kept and centred, over the
 * window colour, without smoothing, so each image pixel becomes a solid block.
 */
#include "WizardPixelView.h"

#include <QPainter>

namespace wizard_detail {

void PixelView::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void PixelView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (m_image.isNull())
        return;
    const QSize s = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect r(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(r, m_image);
}

} // namespace wizard_detail
