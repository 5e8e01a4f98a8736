/*
 * Measures colour differences and finds the nearest colour of a set of keys. Each metric follows
 * one path: metricPoint turns a key into a point, pointDistance measures two points, and
 * colorDifference joins them for the plain scan nearestColor. For Rgb the point is the raw
 * channels in blue, green, red order. For the other metrics it is OKLab or CIELAB, built through
 * the shared sRGB transfer table. NearestColorSearch computes the keys' points once. For Rgb it
 * builds, on first use of each 16-value cube of colour space, the list of keys that could be
 * nearest there. For OKLab it walks the keys sorted by lightness outwards from the query.
 */
#include "ColorMatch.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The square root of colorDistanceSquared, so both rank pairs the same way. Argument order
// matters. With every channel 0 except a difference of 10, the middle pair gives sqrt(4·100) = 20.
// The first pair gives about sqrt(2.02·100) ≈ 14.2. The third pair gives about sqrt(3.0·100) ≈
// 17.3, because its weight grows as the first pair's mean falls.
double colorDistance(int a1, int a2, int a3, int b1, int b2, int b3)
{
    return std::sqrt(colorDistanceSquared(a1, a2, a3, b1, b2, b3));
}

// Blue is passed as the first pair, so the mean-dependent weights follow blue. This is the order
// the search's channel bytes and Rgb points use.
double matchingDistance(ColorKey a, ColorKey b)
{
    return colorDistance(int(kBlueOf(a)), int(kGreenOf(a)), int(kRedOf(a)), int(kBlueOf(b)), int(kGreenOf(b)),
                         int(kRedOf(b)));
}

// Red is the first pair here, so the same two colours can measure differently than under
// matchingDistance.
double ditheringDistance(ColorKey a, ColorKey b)
{
    return colorDistance(int(kRedOf(a)), int(kGreenOf(a)), int(kBlueOf(a)), int(kRedOf(b)), int(kGreenOf(b)),
                         int(kBlueOf(b)));
}

// ---------------------------------------------------------------------------------------------
// Perceptual colour spaces

namespace {

// One row per metric. The four name functions below only read this table, so a metric's name and
// caption are kept together.
struct MetricName
{
    ColorMetric metric;
    const char* name;
    const char* caption;
};
// colorMetricNames returns the names in this row order.
constexpr MetricName kMetricNames[] = {
    {ColorMetric::Rgb, "rgb", "weighted RGB"},
    {ColorMetric::OkLab, "oklab", "OKLab"},
    {ColorMetric::Ciede2000, "ciede2000", "CIEDE2000"},
};

// The sRGB transfer curve, once per channel value.
struct LinearTable
{
    double v[256];
    // Up to 0.04045 the curve is the straight line c/12.92, above it a 2.4 power. Entry 0 is 0 and
    // entry 255 is 1.
    LinearTable()
    {
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            v[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
    }
};
// Function-local static: the table is built once, on the first call, and is shared by
// srgbToLinear, okLabOf and cieLabOf.
const LinearTable& linearTable()
{
    static const LinearTable t;
    return t;
}

// The second stage of OKLab: cube roots of the cone responses to L, a, b.
ColorPoint okLabFromLms(double l, double m, double s)
{
    // std::cbrt keeps the sign of a negative cone response, where pow with exponent 1/3 would give
    // NaN.
    const double l_ = std::cbrt(l), m_ = std::cbrt(m), s_ = std::cbrt(s);
    return {0.2104542553 * l_ + 0.7936177850 * m_ - 0.0040720468 * s_,
            1.9779984951 * l_ - 2.4285922050 * m_ + 0.4505937099 * s_,
            0.0259040371 * l_ + 0.7827717662 * m_ - 0.8086757660 * s_};
}

constexpr double kPi = 3.14159265358979323846;

inline double degrees(double radians) { return radians * 180.0 / kPi; }
inline double radians(double degrees) { return degrees * kPi / 180.0; }

} // namespace

// Linear lookup. A metric value missing from the table gives an empty string, as
// colorMetricCaption does.
QString colorMetricName(ColorMetric m)
{
    for (const auto& n : kMetricNames) {
        if (n.metric == m)
            return QString::fromLatin1(n.name);
    }
    return {};
}

QString colorMetricCaption(ColorMetric m)
{
    for (const auto& n : kMetricNames) {
        if (n.metric == m)
            return QString::fromLatin1(n.caption);
    }
    return {};
}

QStringList colorMetricNames()
{
    QStringList out;
    for (const auto& n : kMetricNames)
        out << QString::fromLatin1(n.name);
    return out;
}

// Case-insensitive, so "OKLab" and "oklab" both give OkLab. An unknown name gives nullopt.
std::optional<ColorMetric> colorMetricFromName(const QString& name)
{
    for (const auto& n : kMetricNames) {
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.metric;
    }
    return std::nullopt;
}

// Out-of-range input is clamped: -5 reads entry 0 and 300 reads entry 255.
double srgbToLinear(int channel) { return linearTable().v[std::clamp(channel, 0, 255)]; }

// Each matrix row sums to 1, so linear white (1, 1, 1) gives cone responses 1, 1, 1. That yields L
// ≈ 1 and a, b ≈ 0.
ColorPoint okLabFromLinearSrgb(double r, double g, double b)
{
    return okLabFromLms(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b,
                        0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b,
                        0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
}

// Same second stage as the sRGB path, fed from XYZ instead.
ColorPoint okLabFromXyz(double x, double y, double z)
{
    return okLabFromLms(0.8189330101 * x + 0.3618667424 * y - 0.1288597137 * z,
                        0.0329845436 * x + 0.9293118715 * y + 0.0361456387 * z,
                        0.0482003018 * x + 0.2643662691 * y + 0.6338517070 * z);
}

ColorPoint okLabOf(ColorKey k)
{
    const LinearTable& t = linearTable();
    // Reads the transfer table directly by channel value instead of calling srgbToLinear.
    return okLabFromLinearSrgb(t.v[kRedOf(k)], t.v[kGreenOf(k)], t.v[kBlueOf(k)]);
}

ColorPoint cieLabOf(ColorKey k)
{
    const LinearTable& t = linearTable();
    const double r = t.v[kRedOf(k)], g = t.v[kGreenOf(k)], b = t.v[kBlueOf(k)];
    // Linear sRGB to XYZ, relative to the D65 white point.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // Below e the cube root is replaced by a straight line. Black (y = 0) gives f = 16/116 and so
    // L = 0.
    auto f = [](double v) {
        constexpr double e = 216.0 / 24389.0; // (6/29)^3
        constexpr double k = 24389.0 / 27.0;
        return v > e ? std::cbrt(v) : (k * v + 16.0) / 116.0;
    };
    const double fx = f(x), fy = f(y), fz = f(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double ciede2000(const ColorPoint& lab1, const ColorPoint& lab2)
{
    const double L1 = lab1.L, a1 = lab1.a, b1 = lab1.b;
    const double L2 = lab2.L, a2 = lab2.a, b2 = lab2.b;
    const double C1 = std::hypot(a1, b1), C2 = std::hypot(a2, b2);
    const double Cmean = (C1 + C2) / 2.0;
    const double Cmean7 = std::pow(Cmean, 7.0);
    // G boosts a for low-chroma pairs. At mean chroma 0, G = 0.5 and a' = 1.5·a. As mean chroma
    // grows, G falls towards 0.
    const double G = 0.5 * (1.0 - std::sqrt(Cmean7 / (Cmean7 + 6103515625.0))); // 25^7
    const double a1p = (1.0 + G) * a1, a2p = (1.0 + G) * a2;
    const double C1p = std::hypot(a1p, b1), C2p = std::hypot(a2p, b2);
    // Hue in degrees within [0, 360). An achromatic point (b = a' = 0) gets 0.
    auto hue = [](double b, double ap) {
        if (b == 0 && ap == 0)
            return 0.0;
        const double h = degrees(std::atan2(b, ap));
        return h < 0 ? h + 360.0 : h;
    };
    const double h1p = hue(b1, a1p), h2p = hue(b2, a2p);

    const double dLp = L2 - L1;
    const double dCp = C2p - C1p;
    double dhp = 0;
    // If either chroma is zero its hue means nothing, so the hue difference stays 0.
    if (C1p * C2p != 0) {
        dhp = h2p - h1p;
        // Takes the short way round the circle. Hues 350 and 10 give 10 - 350 = -340, then +360 =
        // 20.
        if (dhp > 180)
            dhp -= 360;
        else if (dhp < -180)
            dhp += 360;
    }
    const double dHp = 2.0 * std::sqrt(C1p * C2p) * std::sin(radians(dhp / 2.0));

    const double Lpm = (L1 + L2) / 2.0;
    const double Cpm = (C1p + C2p) / 2.0;
    // With a zero chroma the plain sum is kept. Otherwise the mean is taken the short way round.
    // For 350 and 10 the gap is 340 and the sum 360 is not below 360, so hpm = (360 - 360)/2 = 0.
    double hpm = h1p + h2p;
    if (C1p * C2p != 0) {
        if (std::abs(h1p - h2p) <= 180)
            hpm = (h1p + h2p) / 2.0;
        else if (h1p + h2p < 360)
            hpm = (h1p + h2p + 360.0) / 2.0;
        else
            hpm = (h1p + h2p - 360.0) / 2.0;
    }
    const double T = 1.0 - 0.17 * std::cos(radians(hpm - 30.0)) + 0.24 * std::cos(radians(2.0 * hpm))
        + 0.32 * std::cos(radians(3.0 * hpm + 6.0)) - 0.20 * std::cos(radians(4.0 * hpm - 63.0));
    // The rotation angle peaks at 30 degrees when the mean hue is 275 and falls off with a
    // 25-degree width.
    const double dTheta = 30.0 * std::exp(-((hpm - 275.0) / 25.0) * ((hpm - 275.0) / 25.0));
    const double Cpm7 = std::pow(Cpm, 7.0);
    // Rc tends to 2 at high mean chroma. Through Rt it couples the chroma and hue terms.
    const double Rc = 2.0 * std::sqrt(Cpm7 / (Cpm7 + 6103515625.0));
    const double Lm50 = (Lpm - 50.0) * (Lpm - 50.0);
    const double Sl = 1.0 + 0.015 * Lm50 / std::sqrt(20.0 + Lm50);
    const double Sc = 1.0 + 0.045 * Cpm;
    const double Sh = 1.0 + 0.015 * Cpm * T;
    const double Rt = -std::sin(radians(2.0 * dTheta)) * Rc;
    const double tl = dLp / Sl, tc = dCp / Sc, th = dHp / Sh;
    // The max with 0 keeps a rounding-negative sum out of the square root.
    return std::sqrt(std::max(0.0, tl * tl + tc * tc + th * th + Rt * tc * th));
}

// For Rgb the L, a, b fields hold blue, green and red. pointDistance then applies the weighted
// formula to them in matching order.
ColorPoint metricPoint(ColorKey k, ColorMetric metric)
{
    switch (metric) {
    case ColorMetric::OkLab:
        return okLabOf(k);
    case ColorMetric::Ciede2000:
        return cieLabOf(k);
    case ColorMetric::Rgb:
        break;
    }
    return {double(kBlueOf(k)), double(kGreenOf(k)), double(kRedOf(k))};
}

double pointDistance(const ColorPoint& p, const ColorPoint& q, ColorMetric metric)
{
    switch (metric) {
    case ColorMetric::OkLab: {
        const double dl = p.L - q.L, da = p.a - q.a, db = p.b - q.b;
        return std::sqrt(dl * dl + da * da + db * db);
    }
    case ColorMetric::Ciede2000:
        return ciede2000(p, q);
    case ColorMetric::Rgb:
        break;
    }
    // Same formula as colorDistanceSquared with p and q as the two colours. The weights depend on
    // the mean of the first field (blue).
    const double m = (p.L + q.L) / 2.0;
    const double d1 = q.L - p.L, d2 = q.a - p.a, d3 = q.b - p.b;
    return std::sqrt((2.0 + m / 256.0) * (d1 * d1) + 4.0 * (d2 * d2)
                     + (2.0 + (255.0 - m) / 256.0) * (d3 * d3));
}

// Rgb measures the keys' channels without building points. Equal keys return 0 before any
// conversion, so nearestColor's d == 0 test catches an exact match in every metric.
double colorDifference(ColorKey a, ColorKey b, ColorMetric metric)
{
    if (metric == ColorMetric::Rgb)
        return matchingDistance(a, b);
    if (a == b)
        return 0;
    return pointDistance(metricPoint(a, metric), metricPoint(b, metric), metric);
}

// ---------------------------------------------------------------------------------------------
// Search

ColorKey nearestColor(ColorKey c, const ColorTable& table, QList<double>* record, ColorMetric metric)
{
    // Only a strictly smaller distance replaces the best, so of several equal distances the
    // earliest entry in the table's iteration order wins.
    double best = kNoDistance;
    ColorKey result = kNoColor;
    for (const auto& entry : table) {
        const double d = colorDifference(c, entry.first, metric);
        // An exact match returns before the record step, so it is never appended.
        if (d == 0)
            return entry.first;
        if (d < best) {
            best = d;
            result = entry.first;
        }
    }
    // best stays at kNoDistance for an empty table, which therefore records nothing.
    if (record && best < kNoDistance)
        record->append(best);
    return result;
}

// ---------------------------------------------------------------------------------------------

namespace {
// A squared distance above the best one by more than this factor gives a distance above it
// after the square root, whatever the rounding.
constexpr double kTieMargin = 1.0 + 1e-9;
// 16 cubes per channel, 4096 cubes in all.
constexpr int kCubeShift = 4; // cubes of 16 values per channel
constexpr int kCubes = 256 >> kCubeShift;

// Blue is the slowest index. For (b, g, r) = (200, 40, 15) the cubes are 12, 2, 0, giving index
// (12·16 + 2)·16 + 0 = 3104.
inline int cubeOf(int b, int g, int r)
{
    return ((b >> kCubeShift) * kCubes + (g >> kCubeShift)) * kCubes + (r >> kCubeShift);
}

// Smallest and largest distance along one channel from a value to a cube's range.
inline void channelRange(int v, int lo, int hi, qint64& nearSq, qint64& farSq)
{
    // near is 0 inside the range and far is the gap to the farther end. v = 5 against [16, 31]
    // gives near 11 and far 26. v = 20 gives near 0 and far 11.
    const int near = v < lo ? lo - v : (v > hi ? v - hi : 0);
    const int far = std::max(std::abs(v - lo), std::abs(v - hi));
    nearSq = qint64(near) * near;
    farSq = qint64(far) * far;
}
} // namespace

// Takes the keys in the order table.keys() yields them, and that order is what the scans treat as
// table order.
NearestColorSearch::NearestColorSearch(const ColorTable& table, ColorMetric metric)
    : NearestColorSearch(table.keys(), metric)
{ }

NearestColorSearch::NearestColorSearch(const QList<ColorKey>& keys, ColorMetric metric) : m_metric(metric)
{
    m_keys.assign(keys.begin(), keys.end());
    m_points.reserve(m_keys.size());
    for (ColorKey k : m_keys)
        m_points.push_back(metricPoint(k, metric));
    // Perceptual metrics need neither the channel bytes nor the cube lists. They get the
    // exact-match map, and OKLab also gets the lightness index.
    if (metric != ColorMetric::Rgb) {
        for (size_t i = 0; i < m_keys.size(); ++i)
            m_firstIndex.emplace(m_keys[i], int(i));
        if (metric == ColorMetric::OkLab) {
            for (size_t i = 0; i < m_points.size(); ++i)
                m_byLightness.emplace_back(m_points[i].L, int(i));
            // Pairs sort by L, then by position, so keys of equal lightness stay in table order.
            std::sort(m_byLightness.begin(), m_byLightness.end());
        }
        return; // the cubes below bound the weighted distance only
    }
    // Three bytes per key in matching order (blue, green, red), read by cellList and search.
    m_channels.reserve(m_keys.size() * 3);
    for (ColorKey k : m_keys) {
        m_channels.push_back(std::uint8_t(kBlueOf(k)));
        m_channels.push_back(std::uint8_t(kGreenOf(k)));
        m_channels.push_back(std::uint8_t(kRedOf(k)));
    }
    // -1 marks a cube whose list cellList has not built yet.
    m_cellStart.assign(size_t(kCubes) * kCubes * kCubes, -1);
    m_cellCount.assign(m_cellStart.size(), 0);
}

NearestColorSearch::~NearestColorSearch() = default;

const int* NearestColorSearch::cellList(ColorKey c, int& count) const
{
    const int qb = int(kBlueOf(c)), qg = int(kGreenOf(c)), qr = int(kRedOf(c));
    const int cube = cubeOf(qb, qg, qr);
    if (m_cellStart[size_t(cube)] < 0) {
        // mask clears the low four bits. A channel value of 200 lies in the cube range [192, 207].
        const int mask = ~((1 << kCubeShift) - 1), side = (1 << kCubeShift) - 1;
        const int bLo = qb & mask, gLo = qg & mask, rLo = qr & mask;
        const int n = int(m_keys.size());
        // The distance weights lie in [2, 3] for the outer pairs and are 4 for the middle one.
        std::vector<qint64> smallest(static_cast<size_t>(n));
        qint64 bound = std::numeric_limits<qint64>::max();
        for (int i = 0; i < n; ++i) {
            const std::uint8_t* ch = &m_channels[size_t(i) * 3];
            qint64 nb, fb, ng, fg, nr, fr;
            channelRange(ch[0], bLo, bLo + side, nb, fb);
            channelRange(ch[1], gLo, gLo + side, ng, fg);
            channelRange(ch[2], rLo, rLo + side, nr, fr);
            // smallest is a lower bound on the key's distance to any colour in the cube: the
            // lowest weights (2, 4, 2) on the nearest offsets. bound is the least upper bound over
            // all keys: the highest weights (3, 4, 3) on the farthest offsets.
            smallest[size_t(i)] = 2 * nb + 4 * ng + 2 * nr;
            bound = std::min(bound, 3 * fb + 4 * fg + 3 * fr);
        }
        // All cubes' lists share one array. Each cube owns a contiguous run starting at its
        // offset.
        m_cellStart[size_t(cube)] = int(m_cellLists.size());
        for (int i = 0; i < n; ++i) {
            // Using <= keeps any key that might tie the best. Keys are appended in ascending
            // position, so the run stays in table order.
            if (smallest[size_t(i)] <= bound)
                m_cellLists.push_back(i);
        }
        m_cellCount[size_t(cube)] = int(m_cellLists.size()) - m_cellStart[size_t(cube)];
    }
    count = m_cellCount[size_t(cube)];
    // The pointer is into m_cellLists, which a later call building another cube may grow. search
    // uses it before calling cellList again.
    return m_cellLists.data() + m_cellStart[size_t(cube)];
}

int NearestColorSearch::scanPoints(const ColorPoint& p, double* distance) const
{
    if (!m_byLightness.empty()) {
        // The plain scan's answer, the smallest distance at the first position, found from the
        // keys nearest in lightness outwards. A key further in L than the best distance (with
        // a margin for rounding) can neither beat nor tie it.
        double best = kNoDistance;
        int result = -1;
        auto visit = [&](int i) {
            const double d = pointDistance(p, m_points[size_t(i)], m_metric);
            // The outward walk does not visit keys in table order. The explicit index test makes a
            // tie go to the lower position.
            if (d < best || (d == best && i < result)) {
                best = d;
                result = i;
            }
        };
        // start is the first entry with L at least the query's. Position -1 sorts before every
        // real position of equal L.
        const auto start = std::lower_bound(m_byLightness.begin(), m_byLightness.end(),
                                            std::make_pair(p.L, -1));
        auto up = start;
        auto down = start;
        bool more = true;
        while (more) {
            more = false;
            // While best is still kNoDistance every key is within reach, so the first visits on
            // each side always happen.
            const double reach = best * kTieMargin;
            if (up != m_byLightness.end() && up->first - p.L <= reach) {
                visit(up->second);
                ++up;
                more = true;
            }
            // best may have just dropped from the upward visit, so this side already uses the
            // tighter bound. The loop ends when neither side can still reach.
            if (down != m_byLightness.begin() && p.L - std::prev(down)->first <= best * kTieMargin) {
                --down;
                visit(down->second);
                more = true;
            }
        }
        if (distance)
            *distance = best;
        return result;
    }
    // The plain scan: an exact match wins at once, else the first smallest distance.
    double best = kNoDistance;
    int result = -1;
    for (size_t i = 0; i < m_points.size(); ++i) {
        const double d = pointDistance(p, m_points[i], m_metric);
        if (d == 0) {
            best = 0;
            result = int(i);
            break;
        }
        if (d < best) {
            best = d;
            result = int(i);
        }
    }
    if (distance)
        *distance = best;
    return result;
}

// There is no key lookup here, since a point need not belong to any key. For Rgb, m_byLightness is
// empty, so this is the plain scan over all points.
ColorKey NearestColorSearch::findPoint(const ColorPoint& p, double& distance) const
{
    const int i = scanPoints(p, &distance);
    return i < 0 ? kNoColor : m_keys[size_t(i)];
}

int NearestColorSearch::search(ColorKey c, double* distance) const
{
    if (distance)
        *distance = kNoDistance;
    if (m_keys.empty())
        return -1;
    if (m_metric != ColorMetric::Rgb) {
        // The same key always measures 0 from itself, whatever its point's rounding.
        const auto exact = m_firstIndex.find(c);
        if (exact != m_firstIndex.end()) {
            if (distance)
                *distance = 0;
            return exact->second;
        }
        // No key matched exactly, so the query is converted and every candidate is measured in the
        // metric's space.
        return scanPoints(metricPoint(c, m_metric), distance);
    }
    int count = 0;
    const int* list = cellList(c, count);
    const int qb = int(kBlueOf(c)), qg = int(kGreenOf(c)), qr = int(kRedOf(c));
    // The plain scan over the cube's keys, in table order. A key whose squared distance is
    // clearly above the best one is skipped without its square root: its distance could
    // neither beat nor tie the best.
    double best = kNoDistance;
    double bestSq = std::numeric_limits<double>::infinity();
    int result = -1;
    for (int k = 0; k < count; ++k) {
        const int i = list[k];
        const std::uint8_t* ch = &m_channels[size_t(i) * 3];
        // Same channel order as matchingDistance, so these are the squared values whose roots
        // nearestColor compares.
        const double sq = colorDistanceSquared(qb, qg, qr, ch[0], ch[1], ch[2]);
        // With bestSq 100 the skip threshold is 100.0000001. A key at 100.00000005 is still
        // measured because it could tie after the root, while one at 101 is skipped.
        if (sq > bestSq * kTieMargin)
            continue;
        bestSq = std::min(bestSq, sq);
        const double d = std::sqrt(sq);
        if (d == 0) {
            best = 0;
            result = i;
            break;
        }
        if (d < best) {
            best = d;
            result = i;
        }
    }
    if (distance)
        *distance = best;
    return result;
}

ColorKey NearestColorSearch::find(ColorKey c, double& distance) const
{
    const int i = search(c, &distance);
    return i < 0 ? kNoColor : m_keys[size_t(i)];
}

ColorKey NearestColorSearch::find(ColorKey c) const
{
    const int i = search(c, nullptr);
    return i < 0 ? kNoColor : m_keys[size_t(i)];
}

ColorKey NearestColorSearch::find(ColorKey c, QList<double>* record) const
{
    double d = kNoDistance;
    const ColorKey k = find(c, d);
    // d is 0 for an exact match and kNoDistance for an empty search. Neither is recorded.
    if (record && d != 0 && d < kNoDistance)
        record->append(d);
    return k;
}
