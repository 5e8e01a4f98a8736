/*
 * Keeps the design and its colour bookkeeping in step: every edit to the cell or quarter raster
 * and to the back-stitch, French-knot and Rhodes lists passes through a method here that moves the
 * affected colour's counts at once through changeUse. Glyphs and colour-list rows follow whether a
 * colour is used, through colorAdded and colorRemoved. Signals go through notifyStitches,
 * notifyColorList and notifyColorUsage, which only raise flags while a NotifyBatch is open, so
 * endNotifyBatch can emit each one once. CalcColorUsage rebuilds every count from scratch after
 * bulk edits. checkInvariant recounts independently and compares. Weights: a cell counts 1,
 * quarters count half rounded up, stitches count their length and a knot counts 5.
 */
#include "PatternDocument.h"

#include "LargeMemory.h"
#include "PixelIndex.h"
#include "Product.h"
#include "QuillError.h"
#include "UseCounts.h"

#include <QRect>
#include <algorithm>
#include <cmath>

namespace {

// Counts the thread pixels of a raster per colour-table index; returns the number of thread
// pixels whose colour is missing from the table.
qint64 countRaster(const QImage& raster, TColor32 background, const PixelIndex& index,
                   std::vector<qint64>& counts)
{
    // The previous raw value and its index are cached, so a run of equal pixels costs one table
    // lookup. For a row A A A B, there is one lookup for A and one for B.
    qint64 missing = 0;
    TColor32 last = background;
    int lastIndex = -1;
    const int width = raster.width(), height = raster.height();
    for (int y = 0; y < height; ++y) {
        // Reads each pixel as one TColor32, which assumes a 32-bit format; both rasters are
        // created as ARGB32.
        const TColor32* row = reinterpret_cast<const TColor32*>(raster.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const TColor32 raw = row[x];
            if (raw == background)
                continue;
            // When the cached colour was missing (lastIndex < 0), the lookup is repeated for each
            // pixel of that colour, and each one adds to missing.
            if (raw != last || lastIndex < 0) {
                last = raw;
                lastIndex = index.find(pixelToKey(raw));
            }
            if (lastIndex >= 0)
                ++counts[size_t(lastIndex)];
            else
                ++missing;
        }
    }
    return missing;
}

// When both texts parse as integers they compare numerically, so "9" sorts before "10". Otherwise,
// including "10" against "A", they compare as case-sensitive text.
int compareNumberTexts(const QString& l, const QString& r)
{
    bool okL = false, okR = false;
    const qint32 a = l.toInt(&okL);
    const qint32 b = r.toInt(&okR);
    if (okL && okR)
        return a < b ? -1 : (a > b ? 1 : 0);
    return QString::compare(l, r, Qt::CaseSensitive);
}

} // namespace

PatternDocument::PatternDocument(TStitch& stitch, QObject* parent) : QObject(parent), m_stitch(stitch)
{
    // Zero-sized rasters give width and height 0, so every pixel write is rejected until
    // CreateNewTemplate builds a design.
    CrossCells = QImage(0, 0, QImage::Format_ARGB32);
    QuarterCells = QImage(0, 0, QImage::Format_ARGB32);
}

PatternDocument::~PatternDocument() = default;

// ---------------------------------------------------------------------------------------------
// Use counts

void PatternDocument::changeUse(ColorKey c, TColorInfo& e, qint32 delta, bool /*refresh*/, bool resort)
{
    changeColorUse(*this, c, e, delta, resort);
}

// Three outcomes: the background value returns true with a null target, meaning erase; a key in
// the table returns true with its entry; any other key returns false and the caller leaves the
// pixel untouched.
bool PatternDocument::drawableColor(quint32 newColor, TColorInfo*& target)
{
    target = nullptr;
    if (newColor == m_stitch.BackGroundColor)
        return true; // emptying
    // Only colours of the design's palette can be drawn.
    target = m_stitch.Colors.find(newColor);
    return target != nullptr;
}

void PatternDocument::updatePixel(int x, int y, quint32 newColor, bool refresh)
{
    // Coordinates outside the raster are ignored without any notice.
    if (x < 0 || y < 0 || x >= CrossCells.width() || y >= CrossCells.height())
        return;
    const TColor32 bg = m_stitch.BackGroundColor;
    TColorInfo* target = nullptr;
    if (!drawableColor(newColor, target))
        return;
    // One colour may leave the list and another join it: one notice for both.
    NotifyBatch batch(*this);
    TColor32* pixel = reinterpret_cast<TColor32*>(CrossCells.scanLine(y)) + x;
    // A background pixel holds no colour to release. A pixel whose colour is no longer in the
    // table is overwritten without any count being lowered.
    if (*pixel != bg) {
        const ColorKey old = pixelToKey(*pixel);
        if (TColorInfo* e = m_stitch.Colors.find(old))
            changeUse(old, *e, -1, refresh, refresh);
    }
    if (!target) {
        *pixel = bg;
    } else {
        *pixel = keyToPixel(newColor);
        changeUse(newColor, *target, +1, refresh, refresh);
    }
    if (refresh) {
        emit cellsChanged(QRect(x, y, 1, 1));
        notifyColorUsage();
    }
}

// Quarters count in pairs. The use count changes only when the quarter count crosses an odd
// boundary: 0→1 adds 1, 1→2 adds nothing, 2→3 adds 1, so use equals quarters rounded up to whole
// pairs, the same (q+1)/2 that recount uses.
void PatternDocument::updateQPixel(int x, int y, quint32 newColor, bool refresh)
{
    if (x < 0 || y < 0 || x >= QuarterCells.width() || y >= QuarterCells.height())
        return;
    const TColor32 bg = m_stitch.BackGroundColor;
    TColorInfo* target = nullptr;
    if (!drawableColor(newColor, target))
        return;
    NotifyBatch batch(*this);
    TColor32* pixel = reinterpret_cast<TColor32*>(QuarterCells.scanLine(y)) + x;
    if (*pixel != bg) {
        const ColorKey old = pixelToKey(*pixel);
        if (TColorInfo* e = m_stitch.Colors.find(old)) {
            const qint32 n = e->quarterStitchesCount;
            e->quarterStitchesCount = n - 1;
            // On removal, an odd count before the decrement (3→2 or 1→0) is the crossing that
            // gives back one use.
            if (n % 2 != 0)
                changeUse(old, *e, -1, refresh, refresh);
        }
    }
    if (!target) {
        *pixel = bg;
    } else {
        *pixel = keyToPixel(newColor);
        const qint32 n = target->quarterStitchesCount;
        target->quarterStitchesCount = n + 1;
        if (n % 2 == 0)
            changeUse(newColor, *target, +1, refresh, refresh);
    }
    if (refresh) {
        emit quartersChanged(QRect(x, y, 1, 1));
        notifyColorUsage();
    }
}

// The colour count and backStitchesCount move by the same signed length. A stitch whose colour is
// not in the table is ignored.
void PatternDocument::changeStitchUse(const TBackStitch& b, int sign, bool refresh)
{
    TColorInfo* e = m_stitch.Colors.find(b.Color);
    if (!e)
        return;
    const qint32 d = stitchLength(b) * sign;
    e->backStitchesCount += d;
    changeUse(b.Color, *e, d, refresh, true);
}

void PatternDocument::changeRhodeUse(const TRhode& r, int sign, bool refresh)
{
    // Each Rhodes stitch is counted in the Rhodes stitch's own colour, whatever colour the stored
    // stitch carries.
    for (const TBackStitch& s : r.stitches) {
        TBackStitch b = s;
        b.Color = r.color;
        changeStitchUse(b, sign, refresh);
    }
}

// stitchesChanged is deferred like the other notices, and a stitch edit also changes counts, so
// usage is always notified with it.
void PatternDocument::notifyStitches(bool refresh)
{
    if (refresh) {
        if (m_batchDepth > 0)
            m_stitchesDue = true;
        else
            emit stitchesChanged();
        notifyColorUsage();
    }
}

void PatternDocument::backStitchesAdd(const TBackStitch& b, bool refresh)
{
    backStitchesInsert(int(DesignBackStitches.size()), b, refresh);
}

void PatternDocument::backStitchesInsert(int index, const TBackStitch& b, bool refresh)
{
    changeStitchUse(b, +1, refresh);
    // The index is clamped, so -3 inserts at the front and any index past the end appends.
    DesignBackStitches.insert(qBound(0, index, int(DesignBackStitches.size())), b);
    notifyStitches(refresh);
}

void PatternDocument::backStitchesDelete(int index, bool refresh)
{
    if (index < 0 || index >= DesignBackStitches.size())
        return;
    // The count is released before removeAt, because the reference passed would dangle after it.
    changeStitchUse(DesignBackStitches.at(index), -1, refresh);
    DesignBackStitches.removeAt(index);
    notifyStitches(refresh);
}

void PatternDocument::frenchKnotAdd(const TFrenchKnot& k, bool refresh)
{
    frenchKnotInsert(int(DesignFrenchKnots.size()), k, refresh);
}

void PatternDocument::frenchKnotInsert(int index, const TFrenchKnot& k, bool refresh)
{
    // A knot weighs 5, the same weight recount and checkInvariant use.
    if (TColorInfo* e = m_stitch.Colors.find(k.Color))
        changeUse(k.Color, *e, 5, refresh, true);
    DesignFrenchKnots.insert(qBound(0, index, int(DesignFrenchKnots.size())), k);
    notifyStitches(refresh);
}

void PatternDocument::frenchKnotDelete(int index, bool refresh)
{
    if (index < 0 || index >= DesignFrenchKnots.size())
        return;
    // Copied, because removeAt comes after the count change.
    const TFrenchKnot k = DesignFrenchKnots.at(index);
    if (TColorInfo* e = m_stitch.Colors.find(k.Color))
        changeUse(k.Color, *e, -5, refresh, true);
    DesignFrenchKnots.removeAt(index);
    notifyStitches(refresh);
}

void PatternDocument::RhodeAdd(std::unique_ptr<TRhode> r, bool refresh)
{
    RhodeInsert(int(DesignRhodes.size()), std::move(r), refresh);
}

void PatternDocument::RhodeInsert(int index, std::unique_ptr<TRhode> r, bool refresh)
{
    // A null pointer is ignored, with no insertion and no notice.
    if (!r)
        return;
    changeRhodeUse(*r, +1, refresh);
    const auto pos = DesignRhodes.begin() + qBound(0, index, int(DesignRhodes.size()));
    DesignRhodes.insert(pos, std::move(r));
    notifyStitches(refresh);
}

void PatternDocument::RhodeDelete(int index, bool refresh)
{
    if (index < 0 || index >= int(DesignRhodes.size()))
        return;
    // The counts are released before erase, which destroys the owned Rhodes stitch.
    changeRhodeUse(*DesignRhodes[size_t(index)], -1, refresh);
    DesignRhodes.erase(DesignRhodes.begin() + index);
    notifyStitches(refresh);
}

void PatternDocument::backStitchesRecolor(int index, ColorKey color, bool refresh)
{
    // A bad index, a colour not in the table, or the stitch's current colour, all leave everything
    // untouched.
    if (index < 0 || index >= DesignBackStitches.size() || !m_stitch.Colors.contains(color))
        return;
    TBackStitch& b = DesignBackStitches[index];
    if (b.Color == color)
        return;
    NotifyBatch batch(*this);
    changeStitchUse(b, -1, refresh);
    b.Color = color;
    changeStitchUse(b, +1, refresh);
    notifyStitches(refresh);
}

void PatternDocument::refreshAll() { notifyDesignReset(); }

void PatternDocument::beginNotifyBatch() { ++m_batchDepth; }

// An end without a begin is ignored, and only the outermost end emits. The flags are cleared
// before emitting, so a handler that opens its own batch starts with nothing due.
void PatternDocument::endNotifyBatch()
{
    if (m_batchDepth <= 0 || --m_batchDepth > 0)
        return;
    const bool stitches = m_stitchesDue, list = m_colorListDue, usage = m_colorUsageDue;
    m_stitchesDue = m_colorListDue = m_colorUsageDue = false;
    if (stitches)
        emit stitchesChanged();
    if (list)
        emit colorListChanged();
    if (usage)
        emit colorUsageChanged();
}

void PatternDocument::notifyColorList()
{
    if (m_batchDepth > 0)
        m_colorListDue = true;
    else
        emit colorListChanged();
}

void PatternDocument::notifyColorUsage()
{
    if (m_batchDepth > 0)
        m_colorUsageDue = true;
    else
        emit colorUsageChanged();
}

void PatternDocument::notifyDesignReset()
{
    // Pending notices are dropped even inside an open batch. Notices raised later in that batch
    // are still emitted when it closes.
    m_stitchesDue = m_colorListDue = m_colorUsageDue = false;
    emit designReset();
}

// ---------------------------------------------------------------------------------------------
// Glyphs and the colour list

TColorSymbols PatternDocument::symbolsEntry(ColorKey c, bool withGlyph) const
{
    // The list row uses the size-9 glyph; hasBitmap mirrors whether that glyph exists.
    TColorSymbols s;
    s.Color = c;
    if (const TColorInfo* e = m_stitch.Colors.find(c))
        s.Symbol = m_stitch.chars.symbolAt(e->charID);
    if (withGlyph) {
        s.SymbolBitmap = m_stitch.chars.glyph(9, c);
        s.hasBitmap = !s.SymbolBitmap.isNull();
    }
    return s;
}

int PatternDocument::colorSymbolsIndexOf(ColorKey c) const
{
    for (int i = 0; i < ColorSymbolsList.size(); ++i) {
        if (ColorSymbolsList[i].Color == c)
            return i;
    }
    return -1;
}

// Renders each glyph size only where it is missing. In the all-colours view the existing row is
// refreshed in place. In the used-colours view a new row is appended at the end and waits for the
// next sort.
void PatternDocument::colorAdded(ColorKey c)
{
    TCharacters& chars = m_stitch.chars;
    if (const TColorInfo* e = m_stitch.Colors.find(c)) {
        for (int s : TCharacters::kGlyphSizes) {
            // A glyph still in its slot is the same picture: rendering it again would only
            // cost time during a full recount.
            if (!chars.hasGlyph(s, c))
                chars.setGlyph(s, c, chars.CharToBitmap(c, *e, s));
        }
    }
    const TColorSymbols entry = symbolsEntry(c, true);
    if (m_allColorsView) {
        for (TColorSymbols& s : ColorSymbolsList) {
            if (s.Color == c)
                s = entry;
        }
    } else if (colorSymbolsIndexOf(c) < 0) {
        ColorSymbolsList.append(entry);
    }
    notifyColorList();
}

// In the all-colours view the row stays but loses its bitmap; in the used-colours view the row is
// removed.
void PatternDocument::colorRemoved(ColorKey c, bool resort)
{
    NotifyBatch batch(*this); // the re-sort and the removal make one notice
    for (int s : TCharacters::kGlyphSizes)
        m_stitch.chars.clearGlyph(s, c);
    const int i = colorSymbolsIndexOf(c);
    if (i >= 0) {
        if (m_allColorsView) {
            ColorSymbolsList[i].SymbolBitmap = QImage();
            ColorSymbolsList[i].hasBitmap = false;
        } else {
            ColorSymbolsList.removeAt(i);
        }
    }
    if (resort)
        sortColorSymbols();
    notifyColorList();
}

// The colour list is rebuilt from the glyph slots, with the presence of a size-9 glyph taken to
// mean the colour is used.
void PatternDocument::rebuildColorSymbols()
{
    NotifyBatch batch(*this);
    ColorSymbolsList.clear();
    for (ColorKey c : m_stitch.chars.slotColors()) {
        const bool used = m_stitch.chars.hasGlyph(9, c);
        if (m_allColorsView || used)
            ColorSymbolsList.append(symbolsEntry(c, true));
    }
    sortColorSymbols();
    notifyColorList();
    notifyColorUsage();
}

void PatternDocument::setAllColorsView(bool all)
{
    if (m_allColorsView == all)
        return;
    m_allColorsView = all;
    rebuildColorSymbols();
}

void PatternDocument::setColorSortMode(ColorSort mode)
{
    // Re-sorts and notifies even when the mode is unchanged.
    m_sortMode = mode;
    sortColorSymbols();
}

// Usage sorts descending, so counts 12 and 3 put 12 first. Equal usage, and also palette order,
// compare by orderID.
int PatternDocument::compareColors(const TColorInfo& l, const TColorInfo& r, ColorSort mode)
{
    switch (mode) {
    case csName:
        return QString::compare(l.colorName, r.colorName, Qt::CaseSensitive);
    case csNumber:
        return compareNumberTexts(l.colorID, r.colorID);
    case csUsage:
        if (l.colorCount != r.colorCount)
            return r.colorCount < l.colorCount ? -1 : 1;
        [[fallthrough]];
    case csPalette:
    default:
        return l.orderID < r.orderID ? -1 : (l.orderID > r.orderID ? 1 : 0);
    }
}

void PatternDocument::sortColorSymbols()
{
    const ColorTable& table = m_stitch.Colors;
    // A colour no longer in the table compares as a default-constructed entry.
    const TColorInfo none;
    // Stable, so equal entries keep their order and a mixed "by number" order (numbers and
    // texts) cannot upset the sort.
    std::stable_sort(ColorSymbolsList.begin(), ColorSymbolsList.end(),
                     [&](const TColorSymbols& a, const TColorSymbols& b) {
                         const TColorInfo* l = table.find(a.Color);
                         const TColorInfo* r = table.find(b.Color);
                         return compareColors(l ? *l : none, r ? *r : none, m_sortMode) < 0;
                     });
    notifyColorList();
}

// The font is set before the batch opens. The notices that rebuildColorSymbols raises inside the
// batch are then cleared by notifyDesignReset, so observers get one designReset and nothing more.
void PatternDocument::setSymbolFont(const QString& fontName)
{
    m_stitch.chars.setFontName(fontName, m_stitch.Colors);
    NotifyBatch batch(*this);
    rebuildColorSymbols();
    notifyDesignReset();
}

// ---------------------------------------------------------------------------------------------
// Full recount

void PatternDocument::CalcColorUsage()
{
    // Every colour that becomes used or unused changes the list: one notice at the end, and
    // the message only once the observers have the new list.
    qint64 missing = 0;
    {
        NotifyBatch batch(*this);
        missing = recount();
    }
    if (missing > 0)
        emit message(QStringLiteral("!"));
}

// Every count is zeroed and rebuilt. The raster count vectors are indexed by table position, as
// the index returned by index.find is used. For example, 4 cells and 3 quarters give colorCount 4
// + (3+1)/2 = 6.
qint64 PatternDocument::recount()
{
    ColorTable& table = m_stitch.Colors;
    TCharacters& chars = m_stitch.chars;
    m_stitch.setUsedColors(0);
    chars.clearCharsused();
    for (auto& [key, e] : table) {
        e.colorCount = 0;
        e.quarterStitchesCount = 0;
        e.backStitchesCount = 0;
    }

    const PixelIndex index(table);
    const TColor32 bg = m_stitch.BackGroundColor;
    std::vector<qint64> cells(size_t(table.size()), 0), quarters(size_t(table.size()), 0);
    const qint64 missing = countRaster(CrossCells, bg, index, cells);
    countRaster(QuarterCells, bg, index, quarters);
    for (int i = 0; i < table.size(); ++i) {
        TColorInfo& e = table.at(i).second;
        e.colorCount = qint32(cells[size_t(i)] + (quarters[size_t(i)] + 1) / 2);
        e.quarterStitchesCount = qint32(quarters[size_t(i)]);
    }

    for (const TBackStitch& b : DesignBackStitches) {
        if (TColorInfo* e = table.find(b.Color)) {
            const qint32 d = stitchLength(b);
            e->colorCount += d;
            e->backStitchesCount += d;
        }
    }
    for (const TFrenchKnot& k : DesignFrenchKnots) {
        if (TColorInfo* e = table.find(k.Color))
            e->colorCount += 5;
    }
    for (const auto& r : DesignRhodes) {
        if (TColorInfo* e = table.find(r->color)) {
            for (const TBackStitch& s : r->stitches) {
                const qint32 d = stitchLength(s);
                e->colorCount += d;
                e->backStitchesCount += d;
            }
        }
    }

    // colorAdded skips glyphs that already exist, so used colours cost little to refresh. A charID
    // outside CharsUsed is not marked.
    int used = 0;
    for (const auto& [key, e] : table) {
        if (e.colorCount >= 1) {
            if (e.charID >= 0 && e.charID < chars.CharsUsed.size())
                chars.CharsUsed[e.charID] = 1;
            colorAdded(key);
            ++used;
        } else if (chars.hasGlyph(9, key) || colorSymbolsIndexOf(key) >= 0) {
            // A colour that the bulk change left unused loses its glyph and, in the
            // used-colours view, its row.
            if (chars.hasGlyph(9, key) || !m_allColorsView)
                colorRemoved(key, false);
        }
    }
    // colorRemoved was called with resort false, so the list is sorted once here.
    m_stitch.setUsedColors(used);
    sortColorSymbols();
    notifyColorUsage();
    return missing;
}

// ---------------------------------------------------------------------------------------------
// New design, cell size, background and character set

QSize PatternDocument::cellSizeFor(int zoom, bool knitting)
{
    // In knitting mode the height is 0.7 times the zoom, rounded with Rnd: zoom 10 gives 10 x 7.
    if (!knitting)
        return QSize(zoom, zoom);
    return QSize(Rnd(zoom * 1.0), Rnd(zoom * 0.7));
}

QSize PatternDocument::SetCellWidthAndHeight(int value)
{
    cellSize = cellSizeFor(value, KnittingMode);
    return cellSize;
}

void PatternDocument::CreateNewTemplate(int width, int height, const QString& characters,
                                        const QString& palette)
{
    TStitch& st = m_stitch;
    // Both rasters first: a design the memory cannot hold is refused before anything of the
    // current one is dropped.
    const int w = qMax(0, width), h = qMax(0, height);
    QImage cross = newLargeImage(w, h, QImage::Format_ARGB32);
    // The quarter raster is twice as wide and twice as high. A zero size yields empty images that
    // are not treated as a shortage, and the exception leaves the current design intact.
    QImage quarters = newLargeImage(2 * w, 2 * h, QImage::Format_ARGB32);
    if (w > 0 && h > 0 && (cross.isNull() || quarters.isNull()))
        throw QuillError(QStringLiteral("There is not enough memory for a design of this size."));

    st.BackGroundColor = 0xFFFFFFFFu;
    st.fileMode = fmNew;

    st.chars.Destroy();
    st.Colors.clear();
    ColorSymbolsList.clear();
    st.Title = st.DefaultTitle;
    st.comment.clear();
    DesignBackStitches.clear();
    DesignFrenchKnots.clear();
    DesignRhodes.clear();

    // An unknown palette name falls back to smallestName. Its first colour becomes the draw
    // colour, later replaced by the first list row if there is one.
    QString paletteName = palette;
    if (!st.ColorPalettes.contains(paletteName))
        paletteName = smallestName(st.ColorPalettes);
    bool first = true;
    if (const ColorTable* p = st.ColorPalettes.find(paletteName)) {
        for (const auto& [key, info] : *p) {
            st.Colors.insert(key, info);
            if (first) {
                st.setDrawcolor(key);
                first = false;
            }
        }
    }
    st.setColorsname(paletteName);

    st.setUsedColors(0);
    CrossCells = std::move(cross);
    QuarterCells = std::move(quarters);

    QString setName = characters;
    if (!st.characters.contains(setName))
        setName = smallestName(st.characters);
    const TCharacterInfo set = st.characters.value(setName);
    // rebuildColorSymbols runs after the glyph font is set. With no glyph rendered yet, the
    // used-colours view gets an empty list.
    st.chars.Create(set.characters);
    st.chars.CharsName = set.Name;
    st.chars.setFontName(set.fontName, st.Colors);
    rebuildColorSymbols();
    st.chars.ffontcharset = quint8(set.fontCharset);

    // Filled only after the new background is set, so every pixel reads as empty.
    CrossCells.fill(st.BackGroundColor);
    QuarterCells.fill(st.BackGroundColor);

    st.setFilename(st.translate(QStringLiteral("New file")) + Product::kNativeExtension);
    st.FileNameAssigned = false;
    st.setFileSaved(true);

    if (!ColorSymbolsList.isEmpty())
        st.setDrawcolor(ColorSymbolsList.first().Color);
    // Emitted directly, without going through the batch helpers.
    emit designReset();
    emit colorUsageChanged();
}

TBackgroundChange PatternDocument::changeBackgroundColor(ColorKey c)
{
    TBackgroundChange change;
    const TColor32 newBg = keyToBackground(c);
    const TColor32 oldBg = m_stitch.BackGroundColor;
    change.oldColor = oldBg;
    change.newColor = newBg;
    // The same background returns changed false with empty point lists.
    if (newBg == oldBg)
        return change;
    // Every pixel equal to the old background is recorded for undo before being repainted, first
    // in the cell raster and then in the quarter raster.
    auto replace = [&](QImage& raster, QList<QPoint>& points) {
        for (int y = 0; y < raster.height(); ++y) {
            TColor32* row = reinterpret_cast<TColor32*>(raster.scanLine(y));
            for (int x = 0; x < raster.width(); ++x) {
                if (row[x] == oldBg) {
                    points.append(QPoint(x, y));
                    row[x] = newBg;
                }
            }
        }
    };
    replace(CrossCells, change.crossPoints);
    replace(QuarterCells, change.quarterPoints);
    m_stitch.BackGroundColor = newBg;
    change.changed = true;
    notifyDesignReset();
    return change;
}

bool PatternDocument::changeCharacters(const QString& name)
{
    const TCharacterInfo* ci = m_stitch.characters.find(name);
    if (!ci)
        return false;
    TCharacters& chars = m_stitch.chars;
    chars.fcharacters = ci->characters;
    chars.CharsName = ci->Name;
    // resize keeps the existing marks and sets new positions to 0; a shorter set drops the marks
    // beyond its end.
    chars.CharsUsed.resize(ci->characters.size(), 0);
    setSymbolFont(ci->fontName);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Invariant check

QString PatternDocument::checkInvariant() const
{
    const ColorTable& table = m_stitch.Colors;
    const TColor32 bg = m_stitch.BackGroundColor;
    const PixelIndex index(table);
    std::vector<qint64> cells(size_t(table.size()), 0), quarters(size_t(table.size()), 0);
    countRaster(CrossCells, bg, index, cells);
    countRaster(QuarterCells, bg, index, quarters);
    std::vector<qint64> lengths(size_t(table.size()), 0), knots(size_t(table.size()), 0);
    for (const TBackStitch& b : DesignBackStitches) {
        const int i = table.indexOf(b.Color);
        if (i >= 0)
            lengths[size_t(i)] += stitchLength(b);
    }
    for (const auto& r : DesignRhodes) {
        const int i = table.indexOf(r->color);
        if (i >= 0) {
            for (const TBackStitch& s : r->stitches)
                lengths[size_t(i)] += stitchLength(s);
        }
    }
    for (const TFrenchKnot& k : DesignFrenchKnots) {
        const int i = table.indexOf(k.Color);
        if (i >= 0)
            ++knots[size_t(i)];
    }
    int used = 0;
    for (int i = 0; i < table.size(); ++i) {
        const auto& [key, e] = table.at(i);
        const size_t n = size_t(i);
        // The same weights as recount: for example, 2 cells, 1 quarter, a length-3 stitch and 1
        // knot give 2 + 1 + 3 + 5 = 11.
        const qint64 count = cells[n] + (quarters[n] + 1) / 2 + lengths[n] + 5 * knots[n];
        const QString name =
            QStringLiteral("colour %1 (%2)").arg(e.colorID).arg(key, 6, 16, QLatin1Char('0'));
        if (e.quarterStitchesCount != quarters[n])
            return name
                + QStringLiteral(": quarter count %1, expected %2")
                      .arg(e.quarterStitchesCount)
                      .arg(quarters[n]);
        if (e.backStitchesCount != lengths[n])
            return name
                + QStringLiteral(": back-stitch count %1, expected %2")
                      .arg(e.backStitchesCount)
                      .arg(lengths[n]);
        if (e.colorCount != count)
            return name + QStringLiteral(": count %1, expected %2").arg(e.colorCount).arg(count);
        const bool isUsed = count >= 1;
        used += isUsed ? 1 : 0;
        if (isUsed
            && (e.charID < 0 || e.charID >= m_stitch.chars.CharsUsed.size()
                || m_stitch.chars.CharsUsed[e.charID] != 1))
            return name + QStringLiteral(": symbol position not marked used");
        for (int s : TCharacters::kGlyphSizes) {
            if (!m_stitch.chars.hasSlot(s, key))
                return name + QStringLiteral(": no glyph slot of size %1").arg(s);
            if (m_stitch.chars.hasGlyph(s, key) != isUsed)
                return name
                    + QStringLiteral(": glyph of size %1 %2").arg(s).arg(isUsed ? "missing" : "left over");
        }
        const int row = colorSymbolsIndexOf(key);
        if (isUsed && row < 0)
            return name + QStringLiteral(": no row in the colour list");
        if (!isUsed && !m_allColorsView && row >= 0)
            return name + QStringLiteral(": unused colour still listed");
        // In the all-colours view every colour of the table must have a row, used or not.
        if (m_allColorsView && row < 0)
            return name + QStringLiteral(": missing from the all-colours list");
    }
    // Checked after every colour passes, against the total that recount stored through
    // setUsedColors.
    if (used != m_stitch.fUsedColors)
        return QStringLiteral("usedColors %1, expected %2").arg(m_stitch.fUsedColors).arg(used);
    return {};
}
