/*
 * Paints each drop-down item with the style's normal item background and selection. The item's
 * first character is then drawn centred with the owning SymbolComboBox's raw symbol font, using
 * the text or highlighted-text colour.
 */
#include "SymbolItemDelegate.h"

#include "SymbolComboBox.h"
#include "core/SymbolFont.h"

#include <QApplication>
#include <QPainter>

void SymbolItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // Clearing the text lets the style draw the background and selection without the character as
    // ordinary text.
    opt.text.clear();
    const QWidget* w = opt.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    const QColor ink = opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                            : QPalette::Text);
    if (!text.isEmpty())
        drawSymbolCentered(*painter, m_box.symbolFont(), text.at(0).unicode(), opt.rect, ink);
}

QSize SymbolItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Every item is 24 by 22 pixels (16 + 8 by 16 + 6), whatever the option or index.
    return {SymbolComboBox::kSymbolPixels + 8, SymbolComboBox::kSymbolPixels + 6};
}
