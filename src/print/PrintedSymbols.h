#pragma once
// The characters printed pages write for the colours' symbols. A PDF names every glyph it
// shows by a character, and a reader (a pattern-keeping app, a text search) finds a cell's
// colour by that character in the key. So each colour gets one character that text extraction
// keeps (printable: no white space, control, format character or combining mark), the same on
// every page, and no two colours share one. A symbol whose code is not printable is written
// through the font's private-use copy of its glyph; a colour whose symbol is taken by another
// colour, or has no printable form, gets a free symbol of the character set (then of the font).

#include "core/ColorTypes.h"

#include <QHash>
#include <QList>
#include <QString>

class QRawFont;
class TStitch;

class PrintedSymbols
{
public:
    PrintedSymbols() = default;
    // The symbols of the colours in `order` (each once; the key's order decides who keeps a
    // shared symbol) and then of every other used colour of the table.
    PrintedSymbols(const TStitch& stitch, const QList<ColorKey>& order);

    // The character drawn for colour c, or an empty string when c has no symbol.
    QString of(ColorKey c) const { return m_symbols.value(c); }

    // True when `code` is a character text extraction returns as it is.
    static bool isPrintable(char32_t code);
    // The character a PDF's text of `font` names the glyph of `code` by: the lowest code of
    // the Basic Multilingual Plane that maps to the same glyph (0: none, or no glyph).
    static char32_t extractedAs(const QRawFont& font, char32_t code);

private:
    QHash<ColorKey, QString> m_symbols;
};
