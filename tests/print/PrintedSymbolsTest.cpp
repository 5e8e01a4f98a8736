// The characters printed pages write for symbols: which characters text extraction keeps, and
// how the shipped symbol font names the glyphs of the symbols whose own codes it would lose.
#include "support/TestSupport.h"

#include "core/SymbolFont.h"
#include "print/PrintedSymbols.h"

#include <QRawFont>
#include <gtest/gtest.h>

TEST(PrintedSymbolsTest, PrintableCharacters)
{
    const struct
    {
        char32_t code;
        bool printable;
    } rows[] = {
        {U'A', true},    {U'7', true},    {U'§', true},    {0x25A0, true},  {0x05D0, true},
        {0xE0A0, true}, // the font's private-use copies
        {U' ', false},   {0x00A0, false}, {0x00AD, false}, {0x200B, false}, {0x2028, false},
        {0x0009, false}, {0x0301, false}, {0xD800, false}, {0xFFFF, false}, {0, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(PrintedSymbols::isPrintable(r.code), r.printable) << std::hex << uint32_t(r.code);
}

TEST(PrintedSymbolsTest, TheShippedFontNamesEverySymbolByAPrintableCharacter)
{
    const QString family = registerSymbolFontFile(testsupport::shippedDataDir()
                                                  + QStringLiteral("/fonts/KorvaldArtSymbols110.ttf"));
    ASSERT_FALSE(family.isEmpty());
    const QRawFont font = symbolRawFont(family, 40);
    ASSERT_TRUE(font.isValid());
    // The symbols at the no-break space and the soft hyphen have private-use copies, glyphs of
    // their own that no other code names; the other symbols are named by their own codes.
    for (char32_t code : {char32_t(0xA0), char32_t(0xAD)}) {
        EXPECT_EQ(uint32_t(PrintedSymbols::extractedAs(font, code)), uint32_t(code));
        EXPECT_EQ(uint32_t(PrintedSymbols::extractedAs(font, 0xE000 + code)), uint32_t(0xE000 + code));
    }
    for (char32_t code = 0x21; code <= 600; ++code) {
        if (!symbolFontHasGlyph(font, code) || !PrintedSymbols::isPrintable(code))
            continue;
        EXPECT_EQ(uint32_t(PrintedSymbols::extractedAs(font, code)), uint32_t(code));
    }
}
