#pragma once
// Draws the symbol items of a SymbolComboBox's drop-down list in the symbol font.

#include <QStyledItemDelegate>

class SymbolComboBox;

class SymbolItemDelegate : public QStyledItemDelegate
{
public:
    SymbolItemDelegate(const SymbolComboBox& box, QObject* parent) : QStyledItemDelegate(parent), m_box(box)
    { }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override;

private:
    const SymbolComboBox& m_box;
};
