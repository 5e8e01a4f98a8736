/*
 * Turns the symbol font's glyphs into cached ink masks and stamps them onto 32-bit view images.
 * configure sets the font family and the boxes for whole cells and quarters, and it must run
 * before any stamp is looked up. A lookup then goes from a colour to its character, from the
 * character to a mask, and on to the ink pixel. Masks are kept by character code and stamps by
 * colour, one set of each for cells and one for quarters. Colour stamps point into the masks, so
 * forgetColors drops only the stamps, while clear drops both together.
 */
#include "SymbolStamps.h"

#include "core/SymbolFont.h"
#include "core/TStitch.h"

#include <QImage>
#include <QPainter>
#include <QRawFont>

// Measures the font once at a reference size and scales by the requested height over the ascent
// plus descent. For example, an extent of 240 at size 200 gives 18 * 200 / 240 = 15 for a height
// of 18. The result is 0 when the height is below 1 or the font is invalid, and it falls back to
// the height itself when the extent is not positive.
qreal SymbolStamps::pixelSizeForHeight(const QString& family, int height)
{
    if (height < 1)
        return 0;
    constexpr qreal kReference = 200.0;
    const QRawFont ref = symbolRawFont(family, kReference);
    if (!ref.isValid())
        return 0;
    const qreal extent = ref.ascent() + ref.descent();
    return extent > 0 ? height * kReference / extent : qreal(height);
}

TColor32 SymbolStamps::inkPixel(ColorKey color) { return keyToOpaquePixel(symbolInk(color, kLayerBlack)); }

void SymbolStamps::configure(const QString& family, QSize cellSize)
{
    // Calling it again with the same settings keeps every cached mask and stamp.
    if (family == m_family && cellSize == m_cellSize)
        return;
    // clear empties the family and the size, so it has to run before the new values are stored.
    clear();
    m_family = family;
    m_cellSize = cellSize;
    // Whole cells: font height cell height - 2; quarters: half the cell height - 2, in a box of
    // half the cell (rounded up; the caller clips to the quarter's own rectangle).
    m_cell.box = cellSize;
    m_cell.fontHeight = cellSize.height() - 2;
    // For a 15 x 15 cell the whole cell gets font height 13, and the quarter gets an 8 x 8 box
    // with font height 15 / 2 - 2 = 5.
    m_quarter.box = QSize((cellSize.width() + 1) / 2, (cellSize.height() + 1) / 2);
    m_quarter.fontHeight = cellSize.height() / 2 - 2;
    for (Kind* k : {&m_cell, &m_quarter})
        k->pixelSize = pixelSizeForHeight(family, k->fontHeight);
}

// The masks stay, so the next lookup rebuilds each stamp from the cached mask for its character
// code.
void SymbolStamps::forgetColors()
{
    m_cell.colors.clear();
    m_quarter.colors.clear();
}

void SymbolStamps::clear()
{
    for (Kind* k : {&m_cell, &m_quarter}) {
        k->masks.clear();
        k->colors.clear();
    }
    m_family.clear();
    m_cellSize = QSize();
}

// On a miss the stamp starts with the shared empty mask, which is never null. A colour with no
// entry or no symbol therefore gets a stamp that draws nothing, and that stamp is cached too.
ColorStamp SymbolStamps::lookup(ColorKey color, const TStitch& stitch, Kind& kind)
{
    auto it = kind.colors.constFind(color);
    if (it != kind.colors.cend())
        return *it;
    ColorStamp s{&m_empty, inkPixel(color)};
    if (const TColorInfo* e = stitch.Colors.find(color)) {
        const QChar ch = stitch.chars.symbolAt(e->charID);
        if (!ch.isNull())
            s.mask = maskFor(ch.unicode(), kind);
    }
    kind.colors.insert(color, s);
    return s;
}

// Each mask is owned through a unique_ptr in the map, so the pointers handed to colour stamps stay
// valid until clear.
const SymbolMask* SymbolStamps::maskFor(char32_t code, Kind& kind)
{
    auto it = kind.masks.find(code);
    if (it != kind.masks.end())
        return it->second.get();
    auto mask = std::make_unique<SymbolMask>();
    // A zero pixel size or an empty box still caches an empty mask, so the glyph is not attempted
    // again.
    if (kind.pixelSize > 0 && !kind.box.isEmpty()) {
        const QRawFont font = symbolRawFont(m_family, kind.pixelSize);
        QImage img(kind.box, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            drawSymbol(p, font, code, QPointF(0, 0), Qt::white);
        }
        // Each run of pixels with nonzero alpha becomes one span with an exclusive end. For
        // example, alphas 0, 255, 128, 0 on row y give {y, 1, 3}.
        for (int y = 0; y < img.height(); ++y) {
            const auto* row = reinterpret_cast<const TColor32*>(img.constScanLine(y));
            for (int x = 0; x < img.width();) {
                if (qAlpha(row[x]) == 0) {
                    ++x;
                    continue;
                }
                const int x0 = x;
                while (x < img.width() && qAlpha(row[x]) != 0)
                    ++x;
                mask->spans.push_back({qint16(y), qint16(x0), qint16(x)});
            }
        }
    }
    const SymbolMask* out = mask.get();
    kind.masks.emplace(code, std::move(mask));
    return out;
}

// Offsets each span by (x, y), skips rows outside the clip and clamps the columns to it. The ink
// is written straight into the bits as 32-bit pixels.
void SymbolStamps::blit(QImage& image, const ColorStamp& stamp, int x, int y, const QRect& clip)
{
    if (!stamp.mask)
        return;
    // QRect's right() and bottom() are inclusive, so adding 1 gives exclusive ends. For example, a
    // clip over columns 0..9 with x = 8 and a span 0..4 paints only columns 8 and 9.
    const int left = clip.left(), right = clip.right() + 1;
    const int top = clip.top(), bottom = clip.bottom() + 1;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const SymbolMask::Span& s : stamp.mask->spans) {
        const int py = y + s.y;
        if (py < top || py >= bottom)
            continue;
        const int x0 = qMax(x + s.x0, left);
        const int x1 = qMin(x + s.x1, right);
        auto* row = reinterpret_cast<TColor32*>(bits + py * stride);
        for (int px = x0; px < x1; ++px)
            row[px] = stamp.ink;
    }
}
