/*
 * Implements error-diffusion dithering of a key raster to a palette. Each method maps to a kernel
 * of taps whose weights sum to its divisor. DitherBitmap picks one of two scans: an RGB scan that
 * adds the diffused error to the raster's own pixels, or a perceptual scan that keeps the error as
 * colour-space points in three rolling rows. Both scans replace each pixel by its nearest palette
 * colour, skip diffusion when the match is exact or lies within 1.2 × level, and report progress
 * every ten rows, stopping when the caller cancels. A table of method names serves captions,
 * command-line names and parsing.
 */
#include "Dithering.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace {

struct Tap
{
    // A neighbour's offset from the current pixel and its share of the divisor; dy is never
    // negative and taps with dy = 0 point right, so error goes only to pixels not yet scanned.
    int dx, dy, weight;
};

// The neighbours of each kernel in the order in which they receive error.
constexpr std::array<Tap, 4> kFloydSteinberg{{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}};
// Each kernel's weights sum to the divisor that kernelOf pairs with it: 7+3+5+1 = 16 above, 48
// here, 42 for Stucki and 4 for Sierra Lite, so the whole error is spread when every neighbour
// lies inside the raster.
constexpr std::array<Tap, 12> kJarvisJudiceNinke{{{1, 0, 7},
                                                  {2, 0, 5},
                                                  {0, 1, 7},
                                                  {1, 1, 5},
                                                  {2, 1, 3},
                                                  {-1, 1, 5},
                                                  {-2, 1, 3},
                                                  {0, 2, 5},
                                                  {1, 2, 3},
                                                  {2, 2, 1},
                                                  {-1, 2, 3},
                                                  {-2, 2, 1}}};
constexpr std::array<Tap, 12> kStucki{{{1, 0, 8},
                                       {2, 0, 4},
                                       {0, 1, 8},
                                       {1, 1, 4},
                                       {2, 1, 2},
                                       {-1, 1, 4},
                                       {-2, 1, 2},
                                       {0, 2, 4},
                                       {1, 2, 2},
                                       {2, 2, 1},
                                       {-1, 2, 2},
                                       {-2, 2, 1}}};
constexpr std::array<Tap, 3> kSierraLite{{{1, 0, 2}, {0, 1, 1}, {-1, 1, 1}}};

struct Kernel
{
    std::span<const Tap> taps;
    // The default of no taps and divisor 1 is what kernelOf returns for None, so a scan then only
    // maps each pixel to its nearest colour.
    int divisor = 1;
};

Kernel kernelOf(DitherMethod m)
{
    switch (m) {
    case DitherMethod::FloydSteinberg:
        return {kFloydSteinberg, 16};
    case DitherMethod::JarvisJudiceNinke:
        return {kJarvisJudiceNinke, 48};
    case DitherMethod::Stucki:
        return {kStucki, 42};
    case DitherMethod::SierraLite:
        return {kSierraLite, 4};
    case DitherMethod::None:
        break;
    }
    return {};
}

struct MethodNames
{
    DitherMethod method;
    const char* caption;
    const char* name;
};
// `caption` is the display text and `name` the command-line spelling; ditherMethodFromName accepts
// either.
constexpr std::array<MethodNames, 5> kMethodNames{{
    {DitherMethod::None, "none", "none"},
    {DitherMethod::FloydSteinberg, "Floyd-Steinberg", "floyd-steinberg"},
    {DitherMethod::JarvisJudiceNinke, "Jarvis,Judice and Ninke", "jarvis-judice-ninke"},
    {DitherMethod::Stucki, "Stucki", "stucki"},
    {DitherMethod::SierraLite, "Sierra Lite", "sierra-lite"},
}};

inline int clampChannel(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// The progress of a scan: one step every ten rows; false once the caller cancels.
class RowProgress
{
public:
    RowProgress(int height, const DitherProgress& progress)
        : m_maximum(ditherProgressMaximum(height)), m_progress(progress)
    { }
    bool start() const { return !m_progress || m_progress(0, m_maximum); }
    // Steps fire at rows 10, 20 and so on: for a height of 25 the maximum is 3, start reports 0,
    // and rows 10 and 20 report 1 and 2.
    bool reached(int y)
    {
        if (y % 10 != 0 || y == 0)
            return true;
        ++m_position;
        return !m_progress || m_progress(m_position, m_maximum);
    }

private:
    const int m_maximum;
    int m_position = 0;
    // Held by reference, so the callback must outlive this object, which it does within each scan.
    const DitherProgress& m_progress;
};

template <typename Find>
bool scan(KeyRaster& raster, Find&& nearest, const Kernel& kernel, double level,
          const DitherProgress& progress)
{
    const int w = raster.width, h = raster.height;
    RowProgress rows(h, progress);
    if (!rows.start())
        return false;
    // With level 0 every inexact match diffuses; with level 10 only matches whose
    // ditheringDistance is above 12 do.
    const double threshold = 1.2 * level;
    for (int y = 0; y < h; ++y) {
        if (!rows.reached(y))
            return false;
        ColorKey* row = raster.row(y);
        for (int x = 0; x < w; ++x) {
            const ColorKey c = row[x];
            const ColorKey p = nearest(c);
            row[x] = p;
            // The pixel is overwritten before its error is spread, and `c` is the colour that
            // already carries the error diffused into it.
            if (kernel.taps.empty() || c == p)
                continue;
            if (threshold >= ditheringDistance(c, p))
                continue;
            const ColorErrorTriple e{int(kRedOf(c)) - int(kRedOf(p)), int(kGreenOf(c)) - int(kGreenOf(p)),
                                     int(kBlueOf(c)) - int(kBlueOf(p))};
            for (const Tap& t : kernel.taps) {
                const int nx = x + t.dx, ny = y + t.dy;
                // Error never lands left of column 0 or in the last column or the last row.
                if (nx < 0 || nx > w - 2 || ny > h - 2)
                    continue;
                ColorKey& q = raster.at(nx, ny);
                // AddError clamps each channel to 0..255, so the stored pixel stays a valid key
                // and any error beyond that range is lost.
                q = AddError(q, e, t.weight, kernel.divisor);
            }
        }
    }
    return true;
}

// The diffusion in a perceptual space: every pixel's point is its colour's point plus the
// error spread into it so far, kept in three rolling rows (a kernel reaches two rows down).
bool scanPerceptual(KeyRaster& raster, const NearestColorSearch& search, const Kernel& kernel, double level,
                    const DitherProgress& progress)
{
    const ColorMetric metric = search.metric();
    const int w = raster.width, h = raster.height;
    RowProgress rows(h, progress);
    if (!rows.start())
        return false;
    const double threshold = 1.2 * level;
    // The range a point is kept in, so that errors cannot pile up beyond what any colour shows.
    const double lMax = metric == ColorMetric::OkLab ? 1.0 : 100.0;
    const double abMax = metric == ColorMetric::OkLab ? 0.5 : 128.0;
    // Row y's pending error lives in errors[y % 3]; a tap two rows down writes errors[(y + 2) %
    // 3], the slot cleared when row y − 1 finished.
    std::array<std::vector<ColorPoint>, 3> errors;
    for (auto& e : errors)
        e.assign(size_t(std::max(w, 0)), ColorPoint{});
    for (int y = 0; y < h; ++y) {
        if (!rows.reached(y))
            return false;
        std::vector<ColorPoint>& here = errors[size_t(y % 3)];
        ColorKey* row = raster.row(y);
        for (int x = 0; x < w; ++x) {
            const ColorPoint own = metricPoint(row[x], metric);
            const ColorPoint& e = here[size_t(x)];
            // A pixel with no carried error is searched by its own key; only a pixel that received
            // error is searched by its shifted point.
            const bool carried = e.L != 0 || e.a != 0 || e.b != 0;
            ColorPoint c{std::clamp(own.L + e.L, 0.0, lMax), std::clamp(own.a + e.a, -abMax, abMax),
                         std::clamp(own.b + e.b, -abMax, abMax)};
            double d = 0;
            const ColorKey p = carried ? search.findPoint(c, d) : search.find(row[x], d);
            row[x] = p;
            // d is measured in the metric's space, so the level threshold is compared in those
            // units.
            if (kernel.taps.empty() || d == 0 || threshold >= d)
                continue;
            const ColorPoint pp = metricPoint(p, metric);
            // The error is taken from the clamped point, not from the pixel's own colour.
            const ColorPoint err{c.L - pp.L, c.a - pp.a, c.b - pp.b};
            for (const Tap& t : kernel.taps) {
                const int nx = x + t.dx, ny = y + t.dy;
                if (nx < 0 || nx > w - 2 || ny > h - 2)
                    continue;
                ColorPoint& q = errors[size_t(ny % 3)][size_t(nx)];
                const double f = double(t.weight) / kernel.divisor;
                q.L += err.L * f;
                q.a += err.a * f;
                q.b += err.b * f;
            }
        }
        // Clearing the finished row frees its slot for row y + 3.
        std::fill(here.begin(), here.end(), ColorPoint{});
    }
    return true;
}

} // namespace

QString ditherMethodCaption(DitherMethod m)
{
    for (const auto& n : kMethodNames) {
        if (n.method == m)
            return QString::fromLatin1(n.caption);
    }
    return {};
}

QString ditherMethodName(DitherMethod m)
{
    for (const auto& n : kMethodNames) {
        if (n.method == m)
            return QString::fromLatin1(n.name);
    }
    return {};
}

QStringList ditherMethodNames()
{
    QStringList out;
    for (const auto& n : kMethodNames)
        out << QString::fromLatin1(n.name);
    return out;
}

std::optional<DitherMethod> ditherMethodFromName(const QString& name)
{
    for (const auto& n : kMethodNames) {
        // Matching is case-insensitive on either spelling, so "Sierra Lite" and "SIERRA-LITE" both
        // give SierraLite; anything else gives nullopt.
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String(n.caption), Qt::CaseInsensitive) == 0)
            return n.method;
    }
    return std::nullopt;
}

// One step for row 0 plus one per further ten rows: height 1 gives 1, height 10 gives 1, and
// height 11 gives 2.
int ditherProgressMaximum(int height) { return (height - 1) / 10 + 1; }

ColorErrorTriple ColorError(ColorKey oldColor, ColorKey newColor, double level)
{
    // Same threshold as the scans: an error within 1.2 × level is dropped whole as a zero triple.
    if (1.2 * level >= ditheringDistance(oldColor, newColor))
        return {};
    return {int(kRedOf(oldColor)) - int(kRedOf(newColor)), int(kGreenOf(oldColor)) - int(kGreenOf(newColor)),
            int(kBlueOf(oldColor)) - int(kBlueOf(newColor))};
}

// A red error of −5 with weight 7 of 16 adds −35/16 = −2 rather than −3, and each channel is
// clamped after adding.
ColorKey AddError(ColorKey color, const ColorErrorTriple& error, int weight, int divisor)
{
    // C++ integer division truncates toward zero, as the diffusion requires.
    return makeColorKey(quint32(clampChannel(int(kRedOf(color)) + error.e0 * weight / divisor)),
                        quint32(clampChannel(int(kGreenOf(color)) + error.e1 * weight / divisor)),
                        quint32(clampChannel(int(kBlueOf(color)) + error.e2 * weight / divisor)));
}

bool DitherBitmap(KeyRaster& raster, const ColorTable& palette, DitherMethod method, double level,
                  const DitherProgress& progress, NearestSearchKind search, ColorMetric metric)
{
    const Kernel kernel = kernelOf(method);
    // Any non-RGB metric takes the perceptual scan whatever `search` asks for; RGB uses
    // nearestColor per pixel for Plain and otherwise a prebuilt NearestColorSearch.
    if (metric != ColorMetric::Rgb)
        return scanPerceptual(raster, NearestColorSearch(palette, metric), kernel, level, progress);
    if (search == NearestSearchKind::Plain)
        return scan(
            raster, [&](ColorKey c) { return nearestColor(c, palette); }, kernel, level, progress);
    NearestColorSearch fast(palette);
    return scan(
        raster, [&](ColorKey c) { return fast.find(c); }, kernel, level, progress);
}

// The four named entry points use DitherBitmap's default search and metric.
bool FloydSteinberg(KeyRaster& raster, const ColorTable& palette, double level,
                    const DitherProgress& progress)
{
    return DitherBitmap(raster, palette, DitherMethod::FloydSteinberg, level, progress);
}

bool JarvisJudiceNinke(KeyRaster& raster, const ColorTable& palette, double level,
                       const DitherProgress& progress)
{
    return DitherBitmap(raster, palette, DitherMethod::JarvisJudiceNinke, level, progress);
}

bool Stucki(KeyRaster& raster, const ColorTable& palette, double level, const DitherProgress& progress)
{
    return DitherBitmap(raster, palette, DitherMethod::Stucki, level, progress);
}

bool SierraLite(KeyRaster& raster, const ColorTable& palette, double level, const DitherProgress& progress)
{
    return DitherBitmap(raster, palette, DitherMethod::SierraLite, level, progress);
}
