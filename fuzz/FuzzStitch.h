#pragma once
// The state object the design-reader fuzz targets apply their files to.

#include "core/TStitch.h"

#include <tuple>

namespace fuzzsupport {

// A state object with two small palettes (threads "0" to "7" of "Fuzz", "1" to "4" of
// "Other") and one character set, like a minimal installation.
inline TStitch& fixtureStitch()
{
    static TStitch* st = [] {
        auto* s = new TStitch;
        for (const auto& [name, count, step] : {std::tuple{"Fuzz", 8, 30}, std::tuple{"Other", 4, 55}}) {
            ColorTable palette;
            for (int i = 0; i < count; ++i) {
                TColorInfo e;
                e.colorID = QString::number(i + (count == 4));
                e.colorName = QStringLiteral("Colour %1").arg(i);
                e.charID = i;
                e.orderID = i;
                const ColorKey key = makeColorKey(i * step, 255 - i * step, i * 7 + step);
                e.matchColor = key;
                palette.insert(key, e);
            }
            s->ColorPalettes.insert(QString::fromLatin1(name), palette);
        }
        TCharacterInfo set;
        set.Name = QStringLiteral("Fuzz symbols");
        set.fontName = QStringLiteral("KorvaldArtSymbols110");
        set.characters = QStringLiteral("ABCDEFGHIJ");
        s->characters.insert(set.Name, set);
        s->defaultCharacters = set.Name;
        s->defaultPalette = QStringLiteral("Fuzz");
        return s;
    }();
    return *st;
}

} // namespace fuzzsupport
