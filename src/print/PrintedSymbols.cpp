#include "PrintedSymbols.h"

#include "core/SymbolFont.h"
#include "core/TStitch.h"

#include <QRawFont>
#include <QSet>
#include <vector>

namespace {

// Private-use copies of the symbols whose codes are not printable sit at this base plus the
// code (tools/make-symbol-font.py).
constexpr char32_t kTextAliasBase = 0xE000;
constexpr char32_t kTextAliasLimit = 0x1900;

// The glyph index of every code of the Basic Multilingual Plane (0: none), and per glyph the
// lowest code naming it, which is how a PDF's text of the font names the glyph.
struct FontCodes
{
    std::vector<quint32> glyphOf;          // by code
    QHash<quint32, char32_t> lowestCodeOf; // by glyph

    explicit FontCodes(const QRawFont& font) : glyphOf(0x10000, 0)
    {
        if (!font.isValid())
            return;
        QString all;
        all.reserve(0x10000);
        std::vector<char32_t> codes;
        codes.reserve(0x10000);
        for (char32_t u = 1; u < 0x10000; ++u) {
            if (u >= 0xD800 && u < 0xE000)
                continue;
            all.append(QChar(char16_t(u)));
            codes.push_back(u);
        }
        const QList<quint32> idx = font.glyphIndexesForString(all);
        for (qsizetype i = 0; i < idx.size() && i < qsizetype(codes.size()); ++i) {
            glyphOf[codes[i]] = idx[i];
            if (idx[i] != 0 && !lowestCodeOf.contains(idx[i]))
                lowestCodeOf.insert(idx[i], codes[i]);
        }
    }

    char32_t extracted(char32_t code) const
    {
        if (code >= 0x10000 || glyphOf[code] == 0)
            return 0;
        return lowestCodeOf.value(glyphOf[code], 0);
    }
};

} // namespace

bool PrintedSymbols::isPrintable(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return false;
    default:
        return code != 0;
    }
}

char32_t PrintedSymbols::extractedAs(const QRawFont& font, char32_t code)
{
    return FontCodes(font).extracted(code);
}

PrintedSymbols::PrintedSymbols(const TStitch& stitch, const QList<ColorKey>& order)
{
    const TCharacters& chars = stitch.chars;
    QList<ColorKey> colors;
    QSet<ColorKey> seen;
    for (ColorKey c : order)
        if (!seen.contains(c)) {
            seen.insert(c);
            colors.append(c);
        }
    for (const auto& [key, info] : stitch.Colors)
        if (info.colorCount >= 1 && !seen.contains(key)) {
            seen.insert(key);
            colors.append(key);
        }

    const QRawFont font = symbolRawFont(chars.fontname(), 64);
    if (!font.isValid()) {
        // Without the font nothing can be checked: the design's symbols as they are.
        for (ColorKey c : colors)
            if (const TColorInfo* info = stitch.Colors.find(c)) {
                const QChar ch = chars.symbolAt(info->charID);
                if (!ch.isNull())
                    m_symbols.insert(c, QString(ch));
            }
        return;
    }
    const FontCodes codes(font);
    // The code to draw for `code`: itself when its glyph reads back printable, else its
    // private-use copy when the font has one; 0 when neither.
    auto writable = [&](char32_t code) -> char32_t {
        if (isPrintable(codes.extracted(code)))
            return code;
        if (code < kTextAliasLimit && isPrintable(codes.extracted(kTextAliasBase + code)))
            return kTextAliasBase + code;
        return 0;
    };
    QSet<char32_t> taken; // extracted characters in use
    auto assign = [&](ColorKey c, char32_t code) {
        taken.insert(codes.extracted(code));
        m_symbols.insert(c, QString::fromUcs4(&code, 1));
    };

    QList<ColorKey> waiting;
    for (ColorKey c : colors) {
        const TColorInfo* info = stitch.Colors.find(c);
        if (!info)
            continue;
        const QChar ch = chars.symbolAt(info->charID);
        if (ch.isNull())
            continue;
        const char32_t code = writable(ch.unicode());
        if (code != 0 && !taken.contains(codes.extracted(code)))
            assign(c, code);
        else
            waiting.append(c);
    }
    if (waiting.isEmpty())
        return;

    // Free symbols: the character set's in its order, then every printable one of the font.
    std::vector<char32_t> pool;
    for (QChar ch : chars.fcharacters)
        pool.push_back(ch.unicode());
    for (char32_t u = 0x21; u < 0x10000; ++u)
        pool.push_back(u);
    size_t next = 0;
    for (ColorKey c : waiting) {
        for (; next < pool.size(); ++next) {
            const char32_t code = writable(pool[next]);
            if (code != 0 && !taken.contains(codes.extracted(code))) {
                assign(c, code);
                break;
            }
        }
    }
}
