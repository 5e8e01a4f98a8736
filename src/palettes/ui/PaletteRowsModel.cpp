/*
 * Exposes the PaletteEditor's Palette as a flat, display-only table. It keeps no data of its own
 * and reads Palette on every call, so reload() must follow any change to the palette for views to
 * read the new row count. Symbols map charID through stitch.chars, and headers go through
 * stitch.translate.
 */
#include "PaletteRowsModel.h"

#include "core/TStitch.h"

namespace {

// Indexed by Column, so the order here must match the enum.
const char* const kHeaders[PaletteRowsModel::kColumnCount] = {"Name", "Number", "RGB Color", "Symbol"};

} // namespace

int PaletteRowsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(m_editor.Palette().size());
}

int PaletteRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant PaletteRowsModel::data(const QModelIndex& index, int role) const
{
    const auto& palette = m_editor.Palette();
    // Only the display role is answered; other roles, invalid indexes and rows past the palette
    // give an empty QVariant.
    if (!index.isValid() || index.row() >= palette.size() || role != Qt::DisplayRole)
        return {};
    const TColorInfo& c = palette[index.row()];
    switch (index.column()) {
    case colName:
        return c.colorName;
    case colNumber:
        return c.colorID;
    case colRGB:
        return PaletteEditor::rgbText(c.matchColor);
    case colSymbol: {
        const QChar ch = m_stitch.chars.symbolAt(c.charID);
        // A charID with no symbol gives an empty string, which the cell delegate draws as nothing.
        return ch.isNull() ? QString() : QString(ch);
    }
    default:
        return {};
    }
}

QVariant PaletteRowsModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount)
        return {};
    // The header is translated on every call, so it follows the stitch's current language when the
    // header repaints.
    return m_stitch.translate(QString::fromLatin1(kHeaders[section]));
}
