/*
 * Paints each cell of the palette editor's colour list from the editor's Palette entry for its
 * row. An unselected cell is filled with the entry's matchColor and uses white or near-black ink.
 * A selected cell is filled with blue and the colour becomes the ink. The symbol column draws the
 * first character of the model's text with the raw font from setSymbolFont; the other columns draw
 * that text in 11-pixel Tahoma.
 */
#include "PaletteCellDelegate.h"

#include "PaletteRowsModel.h"
#include "core/ColorTypes.h"
#include "core/SymbolFont.h"

#include <QPainter>

namespace {

// The near-black of the list's text (colour key 2).
const QColor kNearBlack(2, 0, 0);
const QColor kSelectedBackground(0, 0, 255);

} // namespace

void PaletteCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const auto& palette = m_editor.Palette();
    // Rows past the end of the palette are left unpainted, without even a background.
    if (index.row() >= palette.size())
        return;
    const ColorKey color = palette[index.row()].matchColor;
    const bool selected = option.state & QStyle::State_Selected;
    const QColor fill = selected ? kSelectedBackground : keyToQColor(color);
    const QColor ink = selected ? keyToQColor(color)
                                : (symbolInkIsWhite(color) ? QColor(Qt::white) : kNearBlack);
    // Saving and restoring the painter keeps the pen and font set here from reaching later cells.
    painter->save();
    painter->fillRect(option.rect, fill);
    // The text and symbol start 2 pixels in from the cell's left and top edges.
    const QRect textRect = option.rect.adjusted(2, 2, 0, 0);
    const QString text = index.data().toString();
    if (index.column() == PaletteRowsModel::colSymbol) {
        // Only the first character of the symbol column's text is drawn; an empty text draws
        // nothing.
        if (!text.isEmpty())
            drawSymbol(*painter, m_font, text.at(0).unicode(), textRect.topLeft(), ink);
    } else {
        QFont f(QStringLiteral("Tahoma"));
        f.setPixelSize(11);
        painter->setFont(f);
        painter->setPen(ink);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    painter->restore();
}
