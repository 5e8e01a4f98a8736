#pragma once
// GridDrawCell: the row in its colour, white or near-black text, the selected rows on blue
// with the colour as text colour, the symbol in the symbol font.

#include "palettes/PaletteEditor.h"

#include <QRawFont>
#include <QStyledItemDelegate>

class PaletteCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit PaletteCellDelegate(const PaletteEditor& editor, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), m_editor(editor)
    { }
    void setSymbolFont(const QRawFont& font) { m_font = font; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const PaletteEditor& m_editor;
    QRawFont m_font;
};
