/*
 * Implements the cleanup and merge declared in the header. neighbourColours gathers the other
 * colours around a cell and isolatedBy judges it. cleanUpIsolatedCells runs passes that each
 * collect the isolated cells with a cost from chooseColour, sort them cheapest first, and recheck
 * each one before recolouring it. With a target picture, polishTowardsPicture then moves changed
 * cells back towards their picture colours without making any cell isolated that was not.
 * Distances caches each colour's metric point for the length of one call. mergeRareColors removes
 * the rarest colour round by round, building a new nearest-colour search over the colours left
 * each time.
 */
#include "StitchCleanup.h"

#include "core/PatternDocument.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Clockwise from the cell above.
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// Entry i is the offset of neighbour i: i = 0 is (0, -1), the cell above, and i = 2 is (1, 0), the
// cell to the right.
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// The colours around a cell other than its own, each with how many neighbours hold it, in the
// order first met clockwise from above.
struct NeighbourColours
{
    // Eight slots are enough, since a cell has at most 8 neighbours and so at most 8 other
    // colours.
    ColorKey colour[8];
    int count[8];
    int size = 0;
    int same = 0;       // neighbours holding the cell's colour
    int neighbours = 0; // neighbours inside the raster
};

// Positions outside the raster are skipped, so a corner has neighbours = 3. Empty neighbours count
// in `neighbours` but in neither `same` nor the colour list.
NeighbourColours neighbourColours(const KeyRaster& cells, int x, int y)
{
    NeighbourColours n;
    const ColorKey own = cells.at(x, y);
    for (int i = 0; i < 8; ++i) {
        const int nx = x + kDx[i], ny = y + kDy[i];
        if (nx < 0 || ny < 0 || nx >= cells.width || ny >= cells.height)
            continue;
        ++n.neighbours;
        const ColorKey c = cells.at(nx, ny);
        if (c == own) {
            ++n.same;
            continue;
        }
        if (c == kEmptyCell)
            continue;
        // A linear search is cheap here, because the list never holds more than 8 entries.
        int j = 0;
        while (j < n.size && n.colour[j] != c)
            ++j;
        if (j == n.size) {
            n.colour[j] = c;
            n.count[j] = 0;
            ++n.size;
        }
        ++n.count[j];
    }
    return n;
}

// Fewer than `level` of 8 neighbours, or the same share of the neighbours a cell on the
// border has (rounded up), hold the cell's colour.
inline bool isolatedBy(const NeighbourColours& n, int level)
{
    // The required share is rounded up by adding 7 before dividing. Level 3 in a corner: (3 * 3 +
    // 7) / 8 = 2, so the cell is isolated when fewer than 2 neighbours share its colour. Level 3
    // inside: 31 / 8 = 3. Level 0 needs 0, so no cell is ever isolated.
    return n.same < (level * n.neighbours + 7) / 8;
}

// Distances of one metric, with the points of the colours met computed once.
class Distances
{
public:
    explicit Distances(ColorMetric metric) : m_metric(metric) { }
    // Equal keys return 0 without any metric work. The Rgb metric uses matchingDistance directly
    // and caches no points.
    double operator()(ColorKey a, ColorKey b)
    {
        if (a == b)
            return 0;
        if (m_metric == ColorMetric::Rgb)
            return matchingDistance(a, b);
        return pointDistance(point(a), point(b), m_metric);
    }

private:
    // The point is computed the first time a colour is met and then reused. References to
    // unordered_map elements survive a rehash, so point(a) stays valid while point(b) inserts.
    const ColorPoint& point(ColorKey k)
    {
        auto it = m_points.find(k);
        if (it == m_points.end())
            it = m_points.emplace(k, metricPoint(k, m_metric)).first;
        return it->second;
    }
    ColorMetric m_metric;
    std::unordered_map<ColorKey, ColorPoint> m_points;
};

struct Choice
{
    // kEmptyCell here means no colour has been chosen yet, so the first neighbour colour is always
    // taken.
    ColorKey colour = kEmptyCell;
    double cost = 0;
};

// The colour an isolated cell takes and what the change costs (see the header).
Choice chooseColour(const NeighbourColours& n, ColorKey own, const ColorKey* target, Distances& dist)
{
    Choice best;
    double bestD = 0;
    int bestCount = 0;
    for (int j = 0; j < n.size; ++j) {
        const double d = target ? dist(*target, n.colour[j]) : dist(own, n.colour[j]);
        // A strictly smaller distance wins. On equal distance, only a strictly larger count wins,
        // so a remaining tie keeps the earlier colour in clockwise order.
        if (best.colour == kEmptyCell || d < bestD || (d == bestD && n.count[j] > bestCount)) {
            best.colour = n.colour[j];
            bestD = d;
            bestCount = n.count[j];
        }
    }
    // With a target, the cost is the extra distance from the picture colour and can be negative.
    // Example: own colour 10 from the picture and the chosen colour 4 from it gives cost -6, so
    // that cell is changed early in the pass.
    best.cost = target ? bestD - dist(*target, own) : bestD;
    return best;
}

// A changed cell moves back towards the picture: it takes, of its colour before the cleanup and
// its neighbours' colours, the one nearest to its picture colour, when that is nearer than
// what it has and leaves neither it nor a neighbour isolated that is not isolated now. Every
// move brings a cell nearer to the picture, so the passes end; the last one changes nothing.
void polishTowardsPicture(KeyRaster& cells, const KeyRaster& before, const KeyRaster& target, int level,
                          const QRect& area, Distances& dist, int maxPasses)
{
    // Empty cells are never isolated, as in isIsolatedCell.
    auto isolatedAt = [&](int x, int y) {
        return cells.at(x, y) != kEmptyCell && isolatedBy(neighbourColours(cells, x, y), level);
    };
    // Whether giving (x, y) colour c keeps it and every neighbour that is not isolated so.
    auto allowed = [&](int x, int y, ColorKey c) {
        // The neighbours' state is recorded before the trial, so only neighbours that are not
        // isolated now must stay that way.
        bool wasIsolated[8];
        for (int i = 0; i < 8; ++i) {
            const int nx = x + kDx[i], ny = y + kDy[i];
            wasIsolated[i] = nx >= 0 && ny >= 0 && nx < cells.width && ny < cells.height
                && isolatedAt(nx, ny);
        }
        // The colour is written only for the trial and restored below, so allowed leaves the
        // raster as it found it.
        ColorKey& cell = cells.at(x, y);
        const ColorKey old = cell;
        cell = c;
        bool ok = !isolatedAt(x, y);
        for (int i = 0; i < 8 && ok; ++i) {
            const int nx = x + kDx[i], ny = y + kDy[i];
            if (nx >= 0 && ny >= 0 && nx < cells.width && ny < cells.height && !wasIsolated[i])
                ok = !isolatedAt(nx, ny);
        }
        cell = old;
        return ok;
    };
    // At least one pass runs even when maxPasses is 0 or negative.
    for (int pass = 0; pass < std::max(maxPasses, 1); ++pass) {
        int moved = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const size_t index = size_t(y) * size_t(cells.width) + size_t(x);
                const ColorKey was = before.pixels[index];
                ColorKey& cell = cells.pixels[index];
                // Only cells that differ from their colour before the cleanup may move.
                if (cell == was)
                    continue;
                const ColorKey t = target.pixels[index];
                const NeighbourColours n = neighbourColours(cells, x, y);
                ColorKey best = cell;
                // The current colour sets the bar: a candidate must be strictly nearer the picture
                // colour. Candidates are tried with the earlier colour first, so it wins a tie
                // with a neighbour colour.
                double bestD = dist(t, cell);
                auto consider = [&](ColorKey c) {
                    const double d = dist(t, c);
                    if (d < bestD && allowed(x, y, c)) {
                        best = c;
                        bestD = d;
                    }
                };
                consider(was);
                for (int j = 0; j < n.size; ++j)
                    consider(n.colour[j]);
                // The move takes effect at once, so cells later in the same pass see it in their
                // neighbour checks.
                if (best != cell) {
                    cell = best;
                    ++moved;
                }
            }
        }
        if (moved == 0)
            break;
    }
}

} // namespace

// A pixel equal to the background colour becomes kEmptyCell, so a stitch in the background colour
// reads as empty.
KeyRaster designCells(const PatternDocument& doc)
{
    const QImage& raster = doc.CrossCells;
    const TColor32 bg = doc.stitch().BackGroundColor;
    KeyRaster cells(raster.width(), raster.height());
    for (int y = 0; y < raster.height(); ++y) {
        const TColor32* in = reinterpret_cast<const TColor32*>(raster.constScanLine(y));
        ColorKey* out = cells.row(y);
        for (int x = 0; x < raster.width(); ++x)
            out[x] = in[x] == bg ? kEmptyCell : pixelToKey(in[x]);
    }
    return cells;
}

bool isIsolatedCell(const KeyRaster& cells, int x, int y, int level)
{
    if (cells.at(x, y) == kEmptyCell)
        return false;
    return isolatedBy(neighbourColours(cells, x, y), level);
}

int isolatedCellCount(const KeyRaster& cells, int level)
{
    int count = 0;
    for (int y = 0; y < cells.height; ++y) {
        for (int x = 0; x < cells.width; ++x) {
            if (isIsolatedCell(cells, x, y, level))
                ++count;
        }
    }
    return count;
}

CleanupResult cleanUpIsolatedCells(KeyRaster& cells, const CleanupOptions& options)
{
    CleanupResult result;
    // The level is clamped to 0..4. Level 0 or an empty raster returns the default result: nothing
    // changed and stable.
    const int level = std::clamp(options.level, 0, 4);
    if (level == 0 || cells.isEmpty())
        return result;
    const QRect whole(0, 0, cells.width, cells.height);
    const QRect area = options.area.isEmpty() ? whole : options.area.intersected(whole);
    // A target or keep mask whose size does not match the raster is ignored and never indexed.
    const bool useTarget = options.target && options.target->width == cells.width
        && options.target->height == cells.height;
    const bool useKeep = options.keep && options.keep->size() == cells.pixels.size();
    Distances dist(options.metric);

    struct Candidate
    {
        double cost;
        int index;
    };
    std::vector<Candidate> candidates;
    // This copy of the starting raster lets polishTowardsPicture tell which cells the passes
    // changed.
    const KeyRaster before = cells;
    for (int pass = 0; pass < std::max(options.maxPasses, 1); ++pass) {
        candidates.clear();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const int index = y * cells.width + x;
                const ColorKey own = cells.pixels[size_t(index)];
                if (own == kEmptyCell || (useKeep && (*options.keep)[size_t(index)]))
                    continue;
                const NeighbourColours n = neighbourColours(cells, x, y);
                // An isolated cell whose neighbours are all empty or of its own colour has no
                // colour to take, so it is skipped.
                if (!isolatedBy(n, level) || n.size == 0)
                    continue;
                const ColorKey* target = useTarget ? &options.target->pixels[size_t(index)] : nullptr;
                candidates.push_back({chooseColour(n, own, target, dist).cost, index});
            }
        }
        // The costs come from the raster as it was at the start of the pass. stable_sort keeps
        // row-by-row order among equal costs, so the result is the same on every run.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
        int changed = 0;
        for (const Candidate& c : candidates) {
            const int x = c.index % cells.width, y = c.index / cells.width;
            // The cell is checked again because earlier changes in this pass may have given it a
            // same-coloured neighbour or other neighbour colours.
            const NeighbourColours n = neighbourColours(cells, x, y);
            if (!isolatedBy(n, level) || n.size == 0)
                continue;
            ColorKey& cell = cells.pixels[size_t(c.index)];
            const ColorKey* target = useTarget ? &options.target->pixels[size_t(c.index)] : nullptr;
            cell = chooseColour(n, cell, target, dist).colour;
            ++changed;
        }
        // A pass that changes nothing ends the loop and does not count in `passes`.
        if (changed == 0)
            break;
        result.changed += changed;
        ++result.passes;
    }
    // Whether the limit stopped it, with another pass still changing something.
    for (int y = area.top(); y <= area.bottom() && result.stable; ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int index = y * cells.width + x;
            if (cells.pixels[size_t(index)] == kEmptyCell || (useKeep && (*options.keep)[size_t(index)]))
                continue;
            const NeighbourColours n = neighbourColours(cells, x, y);
            if (isolatedBy(n, level) && n.size > 0) {
                result.stable = false;
                break;
            }
        }
    }
    // The polish runs after the stability check, so `stable` describes the raster before any cell
    // moves back.
    if (useTarget && result.changed > 0)
        polishTowardsPicture(cells, before, *options.target, level, area, dist, options.maxPasses);
    return result;
}

MergeResult mergeRareColors(KeyRaster& cells, int minStitches, ColorMetric metric, const KeyRaster* target)
{
    MergeResult result;
    // minStitches of 0 or 1 merges nothing.
    if (minStitches <= 1)
        return result;
    const bool useTarget = target && target->width == cells.width && target->height == cells.height;

    // The colours in the order first met, with their counts.
    std::vector<ColorKey> colours;
    std::unordered_map<ColorKey, int> counts;
    for (ColorKey c : cells.pixels) {
        if (c == kEmptyCell)
            continue;
        auto [it, added] = counts.emplace(c, 0);
        if (added)
            colours.push_back(c);
        ++it->second;
    }

    // The loop stops with one colour left, even when that colour is under the minimum.
    while (colours.size() > 1) {
        size_t rarest = 0;
        for (size_t i = 1; i < colours.size(); ++i) {
            // A strict < keeps the earliest of the colours with equal counts.
            if (counts[colours[i]] < counts[colours[rarest]])
                rarest = i;
        }
        const ColorKey gone = colours[rarest];
        // The rarest colour reaches the minimum, so every colour left does too.
        if (counts[gone] >= minStitches)
            break;
        colours.erase(colours.begin() + std::ptrdiff_t(rarest));
        counts.erase(gone);
        // The search is built after the rarest colour is removed, so it can never give that colour
        // back.
        const NearestColorSearch remaining(QList<ColorKey>(colours.begin(), colours.end()), metric);
        const ColorKey instead = remaining.find(gone);
        for (size_t i = 0; i < cells.pixels.size(); ++i) {
            if (cells.pixels[i] != gone)
                continue;
            // With a target, each cell takes the remaining colour nearest its own picture colour,
            // so one merged colour may spread over several. The counts are updated so later rounds
            // see those cells.
            const ColorKey c = useTarget ? remaining.find(target->pixels[i]) : instead;
            cells.pixels[i] = c;
            ++counts[c];
            ++result.changed;
        }
        ++result.merged;
    }
    return result;
}
