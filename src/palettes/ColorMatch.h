#pragma once
// The one colour distance and nearest-colour search of the system.
//
// colorDistance weighs its first pair of bytes more when both colours are bright in it and its
// third pair more when they are dark in the first byte; the middle pair always weighs 4.
// Matching passes blue first (matchingDistance), the dithering threshold red first
// (ditheringDistance). nearestColor is the plain scan that fixes every result: an exact match
// wins at once and is never recorded, otherwise the first colour of the table's order with the
// smallest distance. NearestColorSearch gives exactly the same answers much faster, for the
// per-pixel searches of dithering.
//
// Besides that weighted distance (ColorMetric::Rgb, the default everywhere), the search can
// measure in a perceptual space: Euclidean distance in OKLab, or the CIEDE2000 difference of
// the CIELAB values. The metric is a parameter of the same distance and search, so every caller
// keeps one code path whichever space it measures in.

#include "core/StitchTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// Returned by a search that finds nothing (no palette holds it).
inline constexpr ColorKey kNoColor = 0xFF000000u;
// Start value of a search: above every possible distance.
inline constexpr double kNoDistance = 16581375.0;

// The square of colorDistance, evaluated exactly as colorDistance evaluates it.
inline double colorDistanceSquared(int a1, int a2, int a3, int b1, int b2, int b3)
{
    const double m = (a1 + b1) / 2.0;
    const double d1 = b1 - a1, d2 = b2 - a2, d3 = b3 - a3;
    return (2.0 + m / 256.0) * (d1 * d1) + 4.0 * (d2 * d2) + (2.0 + (255.0 - m) / 256.0) * (d3 * d3);
}

double colorDistance(int a1, int a2, int a3, int b1, int b2, int b3);

// Matching order: (blue, green, red).
double matchingDistance(ColorKey a, ColorKey b);
// Dithering-threshold order: (red, green, blue).
double ditheringDistance(ColorKey a, ColorKey b);

enum class ColorMetric { Rgb = 0, OkLab = 1, Ciede2000 = 2 };

// Command-line names: "rgb", "oklab", "ciede2000".
QString colorMetricName(ColorMetric m);
// The captions of the wizard's list (language keys): "weighted RGB", "OKLab", "CIEDE2000".
QString colorMetricCaption(ColorMetric m);
QStringList colorMetricNames();
std::optional<ColorMetric> colorMetricFromName(const QString& name);

// A point of a colour space: OKLab (L 0..1), CIELAB (L 0..100), or for the Rgb metric the
// channels (blue, green, red) in the matching order.
struct ColorPoint
{
    double L = 0, a = 0, b = 0;
};

// sRGB channel value 0..255 -> linear light 0..1 (the sRGB transfer curve).
double srgbToLinear(int channel);
// OKLab from linear sRGB and from CIE XYZ (D65, Y of white 1).
ColorPoint okLabFromLinearSrgb(double r, double g, double b);
ColorPoint okLabFromXyz(double x, double y, double z);
ColorPoint okLabOf(ColorKey k);
// CIELAB (D65 white) of an sRGB colour.
ColorPoint cieLabOf(ColorKey k);
// The CIEDE2000 colour difference of two CIELAB colours (weights kL = kC = kH = 1).
double ciede2000(const ColorPoint& lab1, const ColorPoint& lab2);

// The point in which `metric` measures a colour.
ColorPoint metricPoint(ColorKey k, ColorMetric metric);
// The distance of two points of `metric`'s space (for Rgb: colorDistance in matching order).
double pointDistance(const ColorPoint& p, const ColorPoint& q, ColorMetric metric);
// The distance the searches use: matchingDistance for Rgb, else pointDistance of the points.
double colorDifference(ColorKey a, ColorKey b, ColorMetric metric);

// The plain linear scan. With `record` set, the best distance of a search without an exact
// match is appended to it (nothing is appended for an empty table).
ColorKey nearestColor(ColorKey c, const ColorTable& table, QList<double>* record = nullptr,
                      ColorMetric metric = ColorMetric::Rgb);

// The same search over the keys of a table, taken once, answering repeated questions fast.
// Colour space is cut into cubes of 16 x 16 x 16 values. For a cube, only the keys that could be
// nearest to some colour inside it are kept (a key whose smallest possible distance to the cube
// exceeds another key's largest possible distance can neither win nor tie, since every weight
// of the distance lies between 2 and 4); the list is made the first time a colour of the cube
// is asked for and scanned in table order exactly as nearestColor scans the table, so the
// answers, ties and recorded distances are the same.
// With a perceptual metric the points of the keys are computed once and scanned in table order
// (the same answers as nearestColor with that metric); findPoint answers for any point of the
// metric's space, as dithering in that space needs.
// Not for use from several threads at once.
class NearestColorSearch
{
public:
    explicit NearestColorSearch(const ColorTable& table, ColorMetric metric = ColorMetric::Rgb);
    explicit NearestColorSearch(const QList<ColorKey>& keys, ColorMetric metric = ColorMetric::Rgb);
    ~NearestColorSearch();
    NearestColorSearch(const NearestColorSearch&) = delete;
    NearestColorSearch& operator=(const NearestColorSearch&) = delete;

    // The nearest key, or kNoColor for an empty table.
    ColorKey find(ColorKey c) const;
    // The nearest key and its distance (0 for an exact match, kNoDistance for an empty table).
    ColorKey find(ColorKey c, double& distance) const;
    // As nearestColor: the best distance is appended to `record` unless the match is exact.
    ColorKey find(ColorKey c, QList<double>* record) const;

    // The nearest key to a point of the metric's space and its distance (any metric).
    ColorKey findPoint(const ColorPoint& p, double& distance) const;
    // The point of the key at `index` of the table order.
    const ColorPoint& pointAt(int index) const { return m_points[size_t(index)]; }
    ColorMetric metric() const { return m_metric; }

    int size() const { return int(m_keys.size()); }

private:
    // Position of the nearest key (-1 for an empty table) and its distance.
    int search(ColorKey c, double* distance) const;
    int scanPoints(const ColorPoint& p, double* distance) const;
    const int* cellList(ColorKey c, int& count) const;

    ColorMetric m_metric = ColorMetric::Rgb;
    std::vector<ColorKey> m_keys;                   // in table order
    std::vector<ColorPoint> m_points;               // the keys' points, in table order
    std::unordered_map<ColorKey, int> m_firstIndex; // key -> its first position (perceptual)
    // OKLab: (L, position) sorted by L. A point's distance is at least its difference in L,
    // so the scan goes outwards from the query's L and stops where that alone is too far.
    std::vector<std::pair<double, int>> m_byLightness;
    std::vector<std::uint8_t> m_channels; // blue, green, red of every key
    mutable std::vector<int> m_cellStart; // per cube: offset into m_cellLists, -1 not made yet
    mutable std::vector<int> m_cellCount;
    mutable std::vector<int> m_cellLists;
};
