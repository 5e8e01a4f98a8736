/*
 * Implements the change-character grid model and the free function that gives the draw colour a
 * new symbol. Cell queries map the 25-column grid to a position in the symbol string through
 * positionOf and treat cells outside the grid as empty and unused. accept applies the same
 * free-position rule as canAccept before changeDrawColorSymbol updates the colour table, the
 * used-position flags, the glyphs, the colour list and the document's views.
 */
#include "ChangeCharacter.h"

#include "core/PatternDocument.h"
#include "core/TStitch.h"

#include <QRect>

QChar ChangeCharacter::symbolAt(int column, int row) const
{
    // Cells outside the grid give a null QChar.
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return {};
    return m_stitch.chars.symbolAt(positionOf(column, row));
}

bool ChangeCharacter::isUsed(int column, int row) const
{
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return false;
    const int p = positionOf(column, row);
    const QList<qint32>& used = m_stitch.chars.CharsUsed;
    // For example, cell (4, 1) is position 29, and it counts as used only when CharsUsed has an
    // entry 29 of at least 1; a shorter list counts as unused.
    return p < used.size() && used[p] >= 1;
}

void ChangeCharacter::select(int column, int row)
{
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return;
    m_column = column;
    m_row = row;
}

bool ChangeCharacter::canAccept() const { return symbolPositionFree(m_stitch, selectedPosition()); }

bool ChangeCharacter::accept(PatternDocument& doc) const
{
    return canAccept() && changeDrawColorSymbol(doc, selectedPosition());
}

bool symbolPositionFree(const TStitch& stitch, int position)
{
    const TCharacters& chars = stitch.chars;
    if (position < 0 || position >= chars.fcharacters.size())
        return false;
    // Positions past the end of CharsUsed are free, because the list may be shorter than the
    // symbol string.
    return position >= chars.CharsUsed.size() || chars.CharsUsed[position] < 1;
}

bool changeDrawColorSymbol(PatternDocument& doc, int position)
{
    TStitch& stitch = doc.stitch();
    TCharacters& chars = stitch.chars;
    const ColorKey color = stitch.drawcolor();
    TColorInfo* entry = stitch.Colors.find(color);
    // Nothing changes unless the draw colour has a table entry with at least one stitch and the
    // position is free.
    if (!entry || entry->colorCount < 1 || !symbolPositionFree(stitch, position))
        return false;

    const int oldPosition = entry->charID;
    entry->charID = position;

    // CharsUsed is padded with zeros to the string's length, because a free position may lie past
    // its end and is written below.
    if (chars.CharsUsed.size() < chars.fcharacters.size())
        chars.CharsUsed.resize(chars.fcharacters.size(), 0);
    // Two colours may share a symbol: the old position stays in use while another used
    // colour still carries it.
    if (oldPosition >= 0 && oldPosition < chars.CharsUsed.size()) {
        bool stillUsed = false;
        for (const auto& [key, info] : stitch.Colors) {
            if (key != color && info.colorCount >= 1 && info.charID == oldPosition) {
                stillUsed = true;
                break;
            }
        }
        // The old position keeps its in-use flag only while another used colour still carries it.
        chars.CharsUsed[oldPosition] = stillUsed ? 1 : 0;
    }
    chars.CharsUsed[position] = 1;

    // The colour's glyph is rebuilt in every size from the new symbol.
    for (int size : TCharacters::kGlyphSizes)
        chars.setGlyph(size, color, chars.CharToBitmap(color, *entry, size));

    const int row = doc.colorSymbolsIndexOf(color);
    if (row >= 0) {
        TColorSymbols& s = doc.ColorSymbolsList[row];
        s.Symbol = chars.symbolAt(position);
        // The colour list shows the size-9 glyph, and hasBitmap records whether one was made.
        s.SymbolBitmap = chars.glyph(9, color);
        s.hasBitmap = !s.SymbolBitmap.isNull();
    }

    stitch.Change();
    emit doc.colorListChanged();
    emit doc.colorUsageChanged();
    // The whole design is announced as changed, because the colour's cells may lie anywhere in it.
    emit doc.cellsChanged(QRect(0, 0, doc.width(), doc.height()));
    return true;
}
