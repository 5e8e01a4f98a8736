#pragma once
// The conversion wizard's step 1: the picture at the zoom factor with the rubber band over it.
// Drags of the band's inside move it; drags near an edge or corner resize it. Positions are
// widget pixels (the scroll area moves the widget, so the offset of the model is 0).

#include "convert/WizardModel.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace wizard_detail {

class SelectionView : public QWidget
{
public:
    SelectionView(WizardModel& model, QWidget* parent);
    // The picture at the model's zoom, once computed.
    void setImage(const QImage& image);
    // Takes the size of the picture at the model's zoom at once, so that the rubber band fits
    // it; until the picture at that zoom arrives the previous one is shown stretched.
    void fitToModel();
    void setBusy(bool busy);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    // The part of the band under `p`: an edge, a corner, the inside, or nothing.
    std::optional<WizardModel::Drag> hit(QPointF p) const;
    static Qt::CursorShape cursorFor(std::optional<WizardModel::Drag> k);

    WizardModel& m_model;
    QImage m_image;
    bool m_busy = false;
    bool m_dragging = false;
    std::optional<WizardModel::Drag> m_kind;
    QPointF m_dragStart;
    QRectF m_frameStart;
};

} // namespace wizard_detail
