/*
 * Implements the colour reduction of a picture conversion as a flow over three tables: the
 * picture's distinct colours are counted, matched to their nearest palette colours so that each
 * palette colour sums the pixels it covers, and the most used palette colours are kept and become
 * every palette colour's final match. Painting looks each pixel up through these tables once per
 * run of equal pixels. Dithering either reuses those counts for the plain mapping or recounts from
 * dithered rasters in a copy of the mapper, which replaces this one only after every run has
 * finished.
 */
#include "ColorReduction.h"

#include <algorithm>

void PictureColorMapper::loadUsedColors(const KeyRaster& resized)
{
    PictureColors.clear();
    // Runs of equal pixels are common: count them before touching the table.
    ColorKey last = 0;
    TColorInfo* entry = nullptr;
    for (ColorKey c : resized.pixels) {
        if (!entry || c != last) {
            entry = PictureColors.find(c);
            if (!entry) {
                TColorInfo info;
                info.matchColor = c;
                entry = &PictureColors.insert(c, info);
            }
            last = c;
        }
        // A row A A A B B A gives A:4 and B:2 with three lookups; an empty raster leaves the table
        // empty.
        ++entry->colorCount;
    }
}

void PictureColorMapper::loadPaletteColors(const ColorTable& palette)
{
    m_palette = palette;
    PaletteColors.clear();
    for (const auto& [key, info] : palette) {
        TColorInfo copy = info;
        copy.colorCount = 0;
        copy.quarterStitchesCount = 0;
        copy.backStitchesCount = 0;
        copy.matchColor = key;
        PaletteColors.insert(key, copy);
    }
}

void PictureColorMapper::matchUsedColors(QList<double>& deltas)
{
    // The deltas and the palette counts are both rebuilt here, so a second call does not double
    // any count.
    deltas = QList<double>();
    for (auto& [key, info] : PaletteColors)
        info.colorCount = 0;
    const NearestColorSearch search(PaletteColors, metric);
    for (auto& [key, u] : PictureColors) {
        // The picture colour's whole pixel count goes to its nearest palette colour.
        const ColorKey p = search.find(key, &deltas);
        u.matchColor = p;
        if (TColorInfo* e = PaletteColors.find(p))
            e->colorCount += u.colorCount;
    }
    std::sort(deltas.begin(), deltas.end());
    // After sorting, the last delta is the worst match: deltas 3, 12 and 40 give 40, and
    // re-applying the stored bar position rescales FLevelDithering to this new maximum.
    MaxLevelDithering = deltas.isEmpty() ? 0.0 : deltas.last();
    setLevelPosition(m_levelPosition);
}

namespace {

// Every pixel of `raster` through `map`, which is asked once per run of equal pixels.
template <typename Map>
KeyRaster mapRuns(const KeyRaster& raster, Map map)
{
    KeyRaster out(raster.width, raster.height);
    // `have` forces the first pixel through `map`, since `last` = 0 could equal a real colour.
    ColorKey last = 0, mapped = kNoColor;
    bool have = false;
    for (size_t i = 0; i < raster.pixels.size(); ++i) {
        const ColorKey c = raster.pixels[i];
        if (!have || c != last) {
            mapped = map(c);
            last = c;
            have = true;
        }
        out.pixels[i] = mapped;
    }
    return out;
}

} // namespace

KeyRaster PictureColorMapper::DrawImageWithPalette(const KeyRaster& resized) const
{
    return mapRuns(resized, [this](ColorKey c) {
        const TColorInfo* u = PictureColors.find(c);
        // A colour that loadUsedColors never counted paints as kNoColor.
        return u ? u->matchColor : kNoColor;
    });
}

int PictureColorMapper::computeMaxAvailableColors(int symbolCount)
{
    // Only palette colours covering at least one pixel count: 40 used colours with 30 symbols give
    // 30.
    int used = 0;
    for (const auto& [key, info] : PaletteColors) {
        if (info.colorCount != 0)
            ++used;
    }
    MaxAvailableColors = std::min(used, symbolCount);
    return MaxAvailableColors;
}

int PictureColorMapper::computeColorsCount(int requested, int maxColors)
{
    // Requested 50, MaxAvailableColors 30 and limit 20 give 20; a request of 0 gives 1.
    int n = std::min(requested, MaxAvailableColors);
    if (maxColors > 0)
        n = std::min(n, maxColors);
    ColorsCount = std::max(n, 1);
    return ColorsCount;
}

void PictureColorMapper::selectMostUsedColors(int n)
{
    ReducedColors.clear();
    // Ranking once gives the same choice as n searches for the largest remaining count:
    // a stable sort keeps the palette order among equal counts.
    QList<int> order;
    // Unused palette colours are never candidates, so fewer than n colours are kept when fewer are
    // used.
    for (int i = 0; i < PaletteColors.size(); ++i) {
        if (PaletteColors.at(i).second.colorCount > 0)
            order.append(i);
    }
    // Counts A:5, B:9, C:5 rank B, A, C, so n = 2 keeps B and then A.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return PaletteColors.at(a).second.colorCount > PaletteColors.at(b).second.colorCount;
    });
    for (int i = 0; i < order.size() && i < n; ++i) {
        const auto& [key, info] = PaletteColors.at(order[i]);
        ReducedColors.insert(key, info);
    }
}

void PictureColorMapper::matchReducedPalette()
{
    // Every palette colour is matched, used or not, which lets the two-step lookup in
    // DrawImageWithReducedPalette end in a kept colour; the distance is discarded.
    const NearestColorSearch search(ReducedColors, metric);
    for (auto& [key, p] : PaletteColors) {
        double d = 0;
        p.matchColor = search.find(key, d);
    }
}

KeyRaster PictureColorMapper::DrawImageWithReducedPalette(const KeyRaster& resized) const
{
    // Pixel, then its nearest palette colour from matchUsedColors, then that colour's nearest kept
    // colour from matchReducedPalette.
    return mapRuns(resized, [this](ColorKey c) {
        if (const TColorInfo* u = PictureColors.find(c)) {
            if (const TColorInfo* p = PaletteColors.find(u->matchColor))
                return p->matchColor;
        }
        return kNoColor;
    });
}

void PictureColorMapper::FillPaletteDic(const KeyRaster& raster, ColorTable& table, ColorMetric metric)
{
    // Counts are added to what the table already holds; a colour that is not a key counts for the
    // key the search returns, and a pixel whose two lookups both fail is not counted.
    NearestColorSearch search(table, metric);
    ColorKey last = 0;
    TColorInfo* entry = nullptr;
    for (ColorKey c : raster.pixels) {
        if (!entry || c != last) {
            entry = table.find(c);
            if (!entry)
                entry = table.find(search.find(c));
            last = c;
        }
        if (entry)
            ++entry->colorCount;
    }
}

void PictureColorMapper::setLevelPosition(int position)
{
    // Position 25 with MaxLevelDithering 40 gives 30; a position of 150 is clamped to 100 and
    // gives 0.
    m_levelPosition = std::clamp(position, 0, 100);
    FLevelDithering = (100 - m_levelPosition) * MaxLevelDithering / 100;
}

bool PictureColorMapper::Dithering(int n, DitherMethod method, const KeyRaster& resized, KeyRaster& final,
                                   const DitherProgress& progress)
{
    // The plain path changes this mapper's tables directly and cannot be cancelled.
    if (method == DitherMethod::None) {
        // The picture's colours are already counted and matched (see the header).
        selectMostUsedColors(n);
        matchReducedPalette();
        final = DrawImageWithReducedPalette(resized);
        return true;
    }

    // The tables change only once the runs have finished, so a cancelled run keeps them.
    PictureColorMapper next = *this;
    KeyRaster work = resized;
    // A fresh palette copy zeroes the counts, so FillPaletteDic counts only the dithered pixels.
    next.loadPaletteColors(m_palette);
    if (!DitherBitmap(work, next.PaletteColors, method, FLevelDithering, progress, NearestSearchKind::Fast,
                      metric))
        return false;
    FillPaletteDic(work, next.PaletteColors, metric);
    // The first run ranks the palette by a picture dithered against all of it; only when n is
    // below the available colours is the resized picture dithered again, from the start, against
    // the n kept colours, and those counts go into ReducedColors.
    if (n < MaxAvailableColors) {
        next.selectMostUsedColors(n);
        work = resized;
        if (!DitherBitmap(work, next.ReducedColors, method, FLevelDithering, progress,
                          NearestSearchKind::Fast, metric))
            return false;
        FillPaletteDic(work, next.ReducedColors, metric);
    } else {
        // No reduction: the kept colours are the ones the dithered picture uses, so that no
        // colour of an earlier run (or another palette) stays behind.
        next.selectMostUsedColors(int(next.PaletteColors.size()));
    }
    *this = std::move(next);
    final = std::move(work);
    return true;
}
