#pragma once
// A raster shown enlarged (or reduced) to fit, with nearest-neighbour pixels, so that every
// design cell shows as a block: the previews of the conversion wizard's steps 2 to 4.

#include <QImage>
#include <QWidget>

namespace wizard_detail {

class PixelView : public QWidget
{
public:
    using QWidget::QWidget;
    void setImage(const QImage& image);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage m_image;
};

} // namespace wizard_detail
