/*
 * Draws the table normally and then, over an empty table, the grey text from setEmptyText centred
 * in the viewport.
 */
#include "PaletteColorList.h"

#include <QPainter>

void PaletteColorList::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // The note needs a model, zero rows and a non-empty text. It is painted after the base class
    // so it lies on top of the empty viewport.
    if (model() && model()->rowCount() == 0 && !m_emptyText.isEmpty()) {
        QPainter p(viewport());
        p.setPen(QColor(128, 128, 128));
        p.drawText(viewport()->rect(), Qt::AlignCenter, m_emptyText);
    }
}
