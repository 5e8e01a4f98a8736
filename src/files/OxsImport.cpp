/*
 * Turns a parsed TOXSFile into an OxsDesign and a report of everything that changed on the way.
 * buildOxsDesign first resolves every palette item to a thread of one catalogue palette
 * (resolveThreads, helped by splitNumber and ThreadNumbers), then makes the cell raster and the
 * quarter raster, which has twice the resolution each way, and fills both with the cloth colour.
 * OxsBuilder then paints full stitches, part stitches, back stitches and objects in that order
 * through Painter, so a later section overwrites an earlier one in the same pixel. Anything the
 * design cannot take goes through addCount into the report's leftOut or skipped lists. Threads
 * must be resolved before building, because colourOf only looks them up.
 */
#include "OxsImport.h"

#include "OxsBrand.h"
#include "core/LargeMemory.h"
#include "core/QuillError.h"
#include "core/TStitch.h"
#include "palettes/ColorMatch.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

namespace {

// The catalogue name that `requested` stands for: itself when present, else the smallest name.
QString installedPalette(const TStitch& st, const QString& requested)
{
    // If the name found here has no table, or an empty one, resolveThreads refuses the whole file.
    return st.ColorPalettes.contains(requested) ? requested : smallestName(st.ColorPalettes);
}

// An item's number split into the palette its brand names (empty: none of the catalogue), an
// unknown brand, and the thread number.
struct ItemNumber
{
    QString palette;
    bool otherBrand = false;
    QString number;
};

// Both the palette name and its OXS brand are tried as case-insensitive prefixes, and the longest
// one followed by whitespace or the end of the text wins. For example, "DMC    310 [+]" becomes
// palette "DMC…", number "310"; "DMC3100" matches no brand because the character after "DMC" is
// not a space.
ItemNumber splitNumber(const TStitch& st, QString text)
{
    text.remove(QLatin1String("[+]"));
    text = text.trimmed();
    ItemNumber out;
    qsizetype best = 0;
    for (const auto& [name, table] : st.ColorPalettes) {
        for (const QString& brand : {name, oxsBrandOf(name)}) {
            // Only a strictly longer match replaces an earlier one, so an empty brand never
            // matches, and of two equally long brands the first one kept wins.
            if (brand.size() <= best || !text.startsWith(brand, Qt::CaseInsensitive))
                continue;
            if (text.size() > brand.size() && !text.at(brand.size()).isSpace())
                continue;
            best = brand.size();
            out.palette = name;
            out.number = text.mid(brand.size()).trimmed();
        }
    }
    if (best > 0)
        return out;
    // No brand matched: with two or more words, such as "Madeira 1001", the brand is unknown and
    // the number is "1001". A single word, "310", is a bare number. An empty text gives an empty
    // number.
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    out.otherBrand = words.size() > 1;
    out.number = words.isEmpty() ? QString() : words.last();
    return out;
}

// Thread numbers of the catalogue's palettes, looked up without regard to case.
class ThreadNumbers
{
public:
    explicit ThreadNumbers(const TStitch& st) : m_st(st) { }

    // The thread with `number` in palette `name`, if there is one.
    std::optional<ColorKey> find(const QString& name, const QString& number)
    {
        // An empty number never matches, even if a thread's trimmed ID is empty.
        if (number.isEmpty())
            return std::nullopt;
        // Each palette's lowercased ID index is built on first use and cached. An unknown palette
        // name caches an empty hash, so it is not scanned again. When two threads share an ID
        // after trimming and lowering, the first in table order is kept.
        auto it = m_index.find(name);
        if (it == m_index.end()) {
            QHash<QString, ColorKey> numbers;
            if (const ColorTable* palette = m_st.ColorPalettes.find(name))
                for (const auto& [key, info] : *palette)
                    if (!numbers.contains(info.colorID.trimmed().toLower()))
                        numbers.insert(info.colorID.trimmed().toLower(), key);
            it = m_index.insert(name, numbers);
        }
        // Only the case is folded here; splitNumber has already trimmed the number.
        const auto found = it->constFind(number.toLower());
        return found == it->cend() ? std::nullopt : std::optional<ColorKey>(*found);
    }

private:
    // Held by reference: a ThreadNumbers must not outlive the TStitch it was built from.
    const TStitch& m_st;
    QHash<QString, QHash<QString, ColorKey>> m_index;
};

// Entries are merged by kind and argument and stay in the order of first appearance. A count of
// zero or less adds nothing, so a file with no comment boxes adds no line.
void addCount(QList<OxsReport::Count>& counts, const QString& kind, int n = 1,
              const QString& argument = QString())
{
    if (n <= 0)
        return;
    for (auto& c : counts)
        if (c.kind == kind && c.argument == argument) {
            c.count += n;
            return;
        }
    counts.append({kind, argument, n});
}

// Sums every argument of one kind: "objects of the type" with "x" twice and "y" three times gives
// 5.
int countOf(const QList<OxsReport::Count>& counts, const QString& kind)
{
    int n = 0;
    for (const auto& c : counts)
        if (c.kind == kind)
            n += c.count;
    return n;
}

// The thread of every usable palette item, with the report of the items that had to be matched.
QHash<int, ColorKey> resolveThreads(const TOXSFile& file, const TStitch& st, OxsDesign& design)
{
    // Works in two passes: the first classifies each item and collects the palettes named; then
    // the design palette is chosen and every item gets its thread.
    const QString defaultPalette = installedPalette(st, st.defaultPalette);
    ThreadNumbers numbers(st);
    struct Item
    {
        const TOXSFile::PaletteItem* item;
        ItemNumber number;
        std::optional<ColorKey> thread; // in number.palette
    };
    QList<Item> items;
    QStringList brands;
    bool otherBrand = false;
    for (const TOXSFile::PaletteItem& p : file.palette) {
        // Item 0 is the cloth; buildOxsDesign turns it into the background.
        if (p.index == 0)
            continue; // the cloth
        Item it{&p, splitNumber(st, p.number), std::nullopt};
        if (!it.number.palette.isEmpty()) {
            it.thread = numbers.find(it.number.palette, it.number.number);
        } else if (!it.number.otherBrand) {
            // A bare number is a thread of the default palette when that palette has it.
            it.thread = numbers.find(defaultPalette, it.number.number);
            if (it.thread)
                it.number.palette = defaultPalette;
        }
        if (!it.number.palette.isEmpty() && !brands.contains(it.number.palette))
            brands << it.number.palette;
        otherBrand = otherBrand || it.number.otherBrand;
        items << it;
    }
    // Items "DMC 310" and a bare "550" found in a default DMC palette give only DMC, so DMC is
    // chosen. Adding "Anchor 403", or any item of an unknown brand, falls back to the default
    // palette.
    design.palette = brands.size() == 1 && !otherBrand ? brands.first() : defaultPalette;
    const ColorTable* palette = st.ColorPalettes.find(design.palette);
    if (!palette || palette->isEmpty())
        throw QuillError(QStringLiteral("Cannot read the OXS file \"%1\": no thread palette is "
                                        "installed to take its colours."),
                         {QDir::toNativeSeparators(design.report.fileName)});
    design.colors = *palette;
    const QString brand = oxsBrandOf(design.palette);

    QHash<int, ColorKey> threads;
    for (const Item& it : items) {
        const TOXSFile::PaletteItem& p = *it.item;
        std::optional<ColorKey> thread;
        // A thread is taken as it stands only for a non-blend item of the chosen palette. A bare
        // number that the default palette lacks gets a second lookup in the chosen palette.
        if (!p.blend && it.thread && it.number.palette == design.palette)
            thread = it.thread;
        else if (!p.blend && it.number.palette.isEmpty() && !it.number.otherBrand)
            thread = numbers.find(design.palette, it.number.number); // a bare number of it
        if (thread) {
            threads.insert(p.index, *thread);
            continue;
        }
        // The colour the file shows, or the colour of the named thread of another palette.
        std::optional<ColorKey> colour;
        // The colour written in the file is preferred over the colour of the thread it names in
        // another palette; a blend with a colour uses that colour.
        if (p.hasColor)
            colour = p.color;
        else if (it.thread)
            colour = it.thread;
        // Without an entry in the result, colourOf counts every stitch of this item under noItem.
        if (!colour)
            continue; // nothing to match: its stitches are reported as naming no usable item
        const ColorKey nearest = nearestColor(*colour, *palette);
        threads.insert(p.index, nearest);
        const TColorInfo& info = *palette->find(nearest);
        // The label is the number, then the name unless it repeats the number: number "DMC 158
        // [+]" with name "Blue" gives "DMC 158 [+] Blue".
        QString item = p.number.simplified();
        if (!p.name.trimmed().isEmpty() && p.name.trimmed() != item)
            item += (item.isEmpty() ? QString() : QStringLiteral(" ")) + p.name.simplified();
        // simplified() removes the doubled spaces an empty brand, ID or name would leave.
        design.report.mapped.append(
            {p.index, item, QStringLiteral("%1 %2 %3").arg(brand, info.colorID, info.colorName).simplified(),
             matchingDistance(*colour, nearest)});
    }
    return threads;
}

// Absorbs floating-point error before floor: halfCellOf(1.4999999) is floor(2.9999998 + 1e-6) = 3,
// not 2.
constexpr double kEpsilon = 1e-6;

// A coordinate in cells -> half-cell units: the nearest point of the half-cell grid, or the
// half cell it lies in.
qint64 nearestHalf(double v) { return qint64(std::floor(2 * v + 0.5)); }
// halfCellOf(2.5) = 5 and halfCellOf(2.75) = floor(5.500001) = 5, both column 5, the right half of
// cell 2. Likewise nearestHalf(1.3) = floor(3.1) = 3, that is 1.5 cells.
qint64 halfCellOf(double v) { return qint64(std::floor(2 * v + kEpsilon)); }
// cellOf(3.9999999) is 4, and cellOf(4.7) is 4.
qint64 cellOf(double v) { return qint64(std::floor(v + kEpsilon)); }

// Writes into the rasters, counting what lies outside.
class Painter
{
public:
    explicit Painter(OxsDesign& d) : m_d(d) { }

    // Out-of-range cells are counted as outside, not written. The scan line is read as 32-bit
    // pixels, which matches the ARGB32 rasters made in buildOxsDesign.
    void cell(qint64 x, qint64 y, TColor32 pixel)
    {
        if (x < 0 || y < 0 || x >= m_d.width || y >= m_d.height) {
            addCount(m_d.report.skipped, OxsKind::outside);
            return;
        }
        reinterpret_cast<TColor32*>(m_d.cross.scanLine(int(y)))[x] = pixel;
    }
    // Quadrants (x, y) in half cells; all of them inside, or the stitch is left out whole.
    void quarters(std::initializer_list<std::pair<qint64, qint64>> quads, TColor32 pixel)
    {
        // Every quadrant is checked before any is written, so a three-quarter stitch that sticks
        // out leaves no pixel at all.
        for (const auto& [x, y] : quads)
            if (x < 0 || y < 0 || x >= 2 * qint64(m_d.width) || y >= 2 * qint64(m_d.height)) {
                addCount(m_d.report.skipped, OxsKind::outside);
                return;
            }
        for (const auto& [x, y] : quads)
            reinterpret_cast<TColor32*>(m_d.quarters.scanLine(int(y)))[x] = pixel;
    }
    // Grid points run from 0 to 2 × width inclusive, one more per axis than there are quadrants,
    // because a line may end on the chart's far edge.
    bool gridPoint(qint64 x, qint64 y) const
    {
        return x >= 0 && y >= 0 && x <= 2 * qint64(m_d.width) && y <= 2 * qint64(m_d.height);
    }

private:
    OxsDesign& m_d;
};

} // namespace

int OxsReport::leftOutCount(const QString& kind) const { return countOf(leftOut, kind); }

int OxsReport::skippedCount(const QString& kind) const { return countOf(skipped, kind); }

QString OxsReport::text(TStitch* st) const
{
    // Without a TStitch the keys themselves are the English text.
    const auto tr = [st](const QString& key) { return st ? st->translate(key) : key; };
    QStringList lines;
    lines << tr(QStringLiteral("The OXS file \"%1\" was read with these changes:"))
                 .arg(QDir::toNativeSeparators(fileName));
    if (!mapped.isEmpty()) {
        lines << tr(QStringLiteral("Palette items that became the nearest thread of the palette %1:"))
                     .arg(palette);
        for (const Mapping& m : mapped)
            lines << QStringLiteral("  ")
                    + QuillError::fill(
                         tr(QStringLiteral("item %1 \"%2\" became %3 (colour distance %4)")),
                         {QString::number(m.index), m.item, m.thread, QString::number(m.distance, 'f', 1)});
    }
    // A section and its heading appear only when its list has entries.
    const auto counts = [&](const QString& heading, const QList<Count>& list) {
        if (list.isEmpty())
            return;
        lines << tr(heading);
        for (const Count& c : list) {
            const QString kind = QuillError::fill(tr(c.kind), {c.argument});
            lines << QStringLiteral("  ")
                    + QuillError::fill(tr(QStringLiteral("%1: %2")), {kind, QString::number(c.count)});
        }
    };
    counts(QStringLiteral("Left out, as a Quillmark design cannot hold them:"), leftOut);
    counts(QStringLiteral("Left out, as they are damaged or lie outside the chart:"), skipped);
    return lines.join(QLatin1Char('\n'));
}

namespace {

// Puts the sections of a parsed file into a design, counting what it leaves out.
class OxsBuilder
{
public:
    OxsBuilder(const TOXSFile& file, OxsDesign& d, QHash<int, ColorKey> threads)
        : m_file(file), m_d(d), m_threads(std::move(threads)), m_paint(d)
    { }

    void fullStitches();
    void partStitches();
    void backStitches();
    void objects();

private:
    // kind refers to one of the OxsKind globals, which live as long as the program.
    struct TypeKind
    {
        const char* prefix;
        const QString& kind;
    };

    // Counts an item whose lower-case type starts with one of `kinds`' prefixes as left out
    // under that kind; true when it did.
    bool leftOutByType(const QString& type, std::initializer_list<TypeKind> kinds)
    {
        // The type is already lowercased, and the first matching prefix wins, so "beads" and
        // "bead_large" both count as beads.
        for (const TypeKind& k : kinds) {
            if (type.startsWith(QLatin1String(k.prefix))) {
                addCount(m_d.report.leftOut, k.kind);
                return true;
            }
        }
        return false;
    }

    // The thread of a palette index: 0 is the cloth (nothing stitched, no colour); an index
    // without a usable item is reported.
    bool colourOf(int index, ColorKey& key)
    {
        // Stitches in the cloth colour are dropped without being counted.
        if (index == 0)
            return false;
        const auto it = m_threads.constFind(index);
        if (it == m_threads.cend()) {
            addCount(m_d.report.skipped, OxsKind::noItem);
            return false;
        }
        key = *it;
        return true;
    }

    const TOXSFile& m_file;
    OxsDesign& m_d;
    const QHash<int, ColorKey> m_threads;
    Painter m_paint;
};

// Full stitches, with a fast path for the common case of a row of known indexes.
void OxsBuilder::fullStitches()
{
    // The last index and pixel are cached, so a run of one index costs one lookup. A failing index
    // does not update the cache, so every stitch that names it is counted again under noItem.
    ColorKey key = 0;
    int lastIndex = -1;
    TColor32 lastPixel = 0;
    for (const TOXSFile::FullStitch& s : m_file.fullstitches) {
        if (s.palindex != lastIndex) {
            if (!colourOf(s.palindex, key))
                continue;
            lastIndex = s.palindex;
            lastPixel = keyToPixel(key);
        }
        m_paint.cell(s.x, s.y, lastPixel);
    }
}

void OxsBuilder::partStitches()
{
    OxsDesign& d = m_d;
    Painter& paint = m_paint;
    for (const TOXSFile::PartStitch& s : m_file.partstitches) {
        // The cell is checked before the colours, so a stitch outside the chart is counted as
        // outside only.
        if (s.x < 0 || s.y < 0 || s.x >= d.width || s.y >= d.height) {
            addCount(d.report.skipped, OxsKind::outside);
            continue;
        }
        // Quadrants are in half cells: cell (3, 1) covers quadrant columns 6–7 and rows 2–3.
        const qint64 x = 2 * qint64(s.x), y = 2 * qint64(s.y);
        ColorKey first = 0, second = 0;
        const bool hasFirst = colourOf(s.palindex1, first);
        const bool hasSecond = colourOf(s.palindex2, second);
        switch (s.direction) {
        case 1: // split along "\": BL triangle first, TR second; the split runs through TL, BR
        case 2: // split along "/": TL triangle first, BR second; the split runs through BL, TR
        {
            const bool back = s.direction == 1;
            const std::pair<qint64, qint64> firstCorner = back ? std::pair(x, y + 1) : std::pair(x, y);
            const std::pair<qint64, qint64> secondCorner = back ? std::pair(x + 1, y)
                                                                : std::pair(x + 1, y + 1);
            const std::pair<qint64, qint64> split1 = back ? std::pair(x, y) : std::pair(x, y + 1);
            const std::pair<qint64, qint64> split2 = back ? std::pair(x + 1, y + 1) : std::pair(x + 1, y);
            // The second colour is painted first, so the first colour's half stitch along the
            // split overwrites nothing of it. With only the second colour, that colour takes the
            // split, and the first triangle's corner keeps the cloth. For direction 1 in cell (0,
            // 0): first corner (0, 1), second corner (1, 0), split (0, 0) and (1, 1).
            if (hasSecond)
                paint.quarters({secondCorner}, keyToPixel(second));
            if (hasFirst)
                paint.quarters({firstCorner, split1, split2}, keyToPixel(first));
            else if (hasSecond)
                paint.quarters({split1, split2}, keyToPixel(second));
            break;
        }
        case 3: // "/"
        case 4: // "\"
        {
            const bool any = hasFirst || hasSecond;
            // With only the second colour, its pixel is used; with neither, nothing is painted.
            const TColor32 pixel = keyToPixel(hasFirst ? first : second);
            if (any && s.direction == 3)
                paint.quarters({{x, y + 1}, {x + 1, y}}, pixel);
            else if (any)
                paint.quarters({{x, y}, {x + 1, y + 1}}, pixel);
            break;
        }
        default:
            addCount(d.report.skipped, OxsKind::direction);
        }
    }
}

void OxsBuilder::backStitches()
{
    OxsDesign& d = m_d;
    Painter& paint = m_paint;
    ColorKey key = 0;
    // The sequence counts only the stitches kept, so it follows file order without gaps.
    int sequence = 0;
    for (const TOXSFile::Line& l : m_file.backstitches) {
        const QString type = l.objecttype.toLower();
        if (leftOutByType(
                type, {{"daisy", OxsKind::daisy}, {"bugle", OxsKind::bugle}, {"curved", OxsKind::curved}}))
            continue;
        // An empty type is taken as a plain back stitch.
        if (!type.isEmpty() && type != QLatin1String("backstitch")
            && type != QLatin1String("straightstitch")) {
            addCount(d.report.leftOut, OxsKind::otherObjects, 1, l.objecttype);
            continue;
        }
        if (!colourOf(l.palindex, key))
            continue;
        // The ends are rounded to the nearest half cell: 1.26 gives floor(3.02) = 3, that is 1.5
        // cells.
        const qint64 x1 = nearestHalf(l.x1), y1 = nearestHalf(l.y1);
        const qint64 x2 = nearestHalf(l.x2), y2 = nearestHalf(l.y2);
        if (!paint.gridPoint(x1, y1) || !paint.gridPoint(x2, y2)) {
            addCount(d.report.skipped, OxsKind::outside);
            continue;
        }
        // Both ends can round to one point: (1.0, 1.0)–(1.1, 1.1) both become (2, 2).
        if (x1 == x2 && y1 == y2) {
            addCount(d.report.skipped, OxsKind::pointStitch);
            continue;
        }
        d.backStitches.append({QPoint(int(x1), int(y1)), QPoint(int(x2), int(y2)), key, sequence++});
    }
}

void OxsBuilder::objects()
{
    OxsDesign& d = m_d;
    Painter& paint = m_paint;
    ColorKey key = 0;
    for (const TOXSFile::Object& o : m_file.objects) {
        const QString type = o.objecttype.toLower();
        if (leftOutByType(
                type, {{"bead", OxsKind::beads}, {"button", OxsKind::buttons}, {"sequin", OxsKind::sequins}}))
            continue;
        const bool knot = type == QLatin1String("knot"), quarter = type == QLatin1String("quarter");
        const bool tent = type == QLatin1String("tent"), cross = type == QLatin1String("fullcross");
        if (!knot && !quarter && !tent && !cross) {
            addCount(d.report.leftOut, OxsKind::otherObjects, 1, o.objecttype);
            continue;
        }
        // The type is checked first, so an unplaced object of an unknown type is reported by its
        // type, not as damaged.
        if (!o.placed) {
            addCount(d.report.skipped, OxsKind::badAttribute);
            continue;
        }
        if (!colourOf(o.palindex, key))
            continue;
        const TColor32 pixel = keyToPixel(key);
        if (knot) {
            // The knot's sequence is its position in the list.
            const qint64 x = nearestHalf(o.x1), y = nearestHalf(o.y1);
            if (!paint.gridPoint(x, y))
                addCount(d.report.skipped, OxsKind::outside);
            else
                d.knots.append({QPoint(int(x), int(y)), key, int(d.knots.size())});
        } else if (quarter || ((tent || cross) && o.petit)) {
            const qint64 qx = halfCellOf(o.x1), qy = halfCellOf(o.y1);
            // A petite half stitch is a quarter only where it runs along the cell's diagonal.
            const bool leftTopOrRightBottom = (qx & 1) == (qy & 1);
            // The direction is checked only for tents; quarters and petite full crosses ignore it.
            if (tent && !(o.direction == 1 || o.direction == 2))
                addCount(d.report.skipped, OxsKind::direction);
            else if (tent && (o.direction == 1) != leftTopOrRightBottom)
                addCount(d.report.leftOut, OxsKind::halfStitches);
            else
                paint.quarters({{qx, qy}}, pixel);
        } else if (tent) {
            // The tent's cell times 2 gives its top-left quadrant; direction 1 fills TL and BR,
            // and direction 2 fills BL and TR.
            const qint64 x = 2 * cellOf(o.x1), y = 2 * cellOf(o.y1);
            if (o.direction == 1)
                paint.quarters({{x, y}, {x + 1, y + 1}}, pixel);
            else if (o.direction == 2)
                paint.quarters({{x, y + 1}, {x + 1, y}}, pixel);
            else
                addCount(d.report.skipped, OxsKind::direction);
        } else {
            paint.cell(cellOf(o.x1), cellOf(o.y1), pixel);
        }
    }
}

} // namespace

OxsDesign buildOxsDesign(const TOXSFile& file, const TStitch& st, const QString& fileName)
{
    OxsDesign d;
    d.report.fileName = fileName;
    d.width = file.chartwidth;
    d.height = file.chartheight;
    // If item 0 has no colour, the white default of OxsDesign remains.
    for (const TOXSFile::PaletteItem& p : file.palette)
        if (p.index == 0 && p.hasColor)
            d.background = keyToBackground(p.color);
    // Sets d.palette, d.colors and report.mapped; it throws before any raster is allocated when no
    // palette can take the colours.
    QHash<int, ColorKey> threads = resolveThreads(file, st, d);
    d.report.palette = d.palette;

    // Fails on a null image rather than an exception; the chart size is at most 32767 per side, so
    // 2 × width still fits an int.
    d.cross = newLargeImage(d.width, d.height, QImage::Format_ARGB32);
    d.quarters = newLargeImage(2 * d.width, 2 * d.height, QImage::Format_ARGB32);
    if (d.cross.isNull() || d.quarters.isNull())
        throw QuillError(
            QStringLiteral("Cannot open the design file \"%1\": not enough memory for "
                           "a design of %2 x %3 cells."),
            {QDir::toNativeSeparators(fileName), QString::number(d.width), QString::number(d.height)});
    // Both rasters start as the cloth, so any pixel nothing paints stays the background.
    d.cross.fill(d.background);
    d.quarters.fill(d.background);

    // Damage found while parsing comes first in skipped, ahead of what the builder counts.
    for (const auto& [kind, n] : file.damaged)
        addCount(d.report.skipped, kind, n);

    // Sections run in this order, so an object's full cross or quarter overwrites a full or part
    // stitch in the same place.
    OxsBuilder build(file, d, std::move(threads));
    build.fullStitches();
    build.partStitches();
    build.backStitches();
    build.objects();

    addCount(d.report.leftOut, OxsKind::commentBoxes, file.commentBoxes);
    for (const auto& [element, n] : file.unknownSections)
        addCount(d.report.leftOut, OxsKind::unknownElements, n, element);
    d.title = file.charttitle.trimmed();
    if (!file.author.trimmed().isEmpty())
        d.comment << QStringLiteral("Author: ") + file.author.trimmed();
    if (!file.copyright.trimmed().isEmpty())
        d.comment << QStringLiteral("Copyright: ") + file.copyright.trimmed();
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    if (!file.instructions.trimmed().isEmpty())
        d.comment << file.instructions.split(lineEnd);
    return d;
}
