/*
 * Resamples 32-bit pixel pictures in two passes with a Hamming-windowed sinc of radius three. The
 * row pass scales each needed source row across into an intermediate buffer, and the column pass
 * then combines those buffer rows down into each output row. Weights are integers in units of
 * 1/256: resampleTaps finds them per output, and ResampleAxis pads them to one fixed count per
 * output and packs them in pairs for the SSE2 and AVX2 kernels. ResampleDraw spreads both passes
 * over up to four threads, while ResampleDrawPlain does the same work scalar and on one thread.
 * StreamResampler takes source rows one at a time and either keeps every row-passed row until
 * finish or, in order, emits each output row from a ring as soon as its inputs have arrived.
 */
#include "Resampler.h"

#include "core/ColorTypes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>
#include <thread>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h> // SSE2 always; AVX2 only in functions built for it, chosen at run time
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

// Zero from |x| = 3 outward. At x = 0 the sinc is taken as its limit 1 to avoid 0/0. For example,
// x = 0.5 gives sinc 0.6366 times window 0.54 + 0.46·cos(π/6) = 0.938, about 0.597.
double hammingSincKernel(double x)
{
    const double ax = std::abs(x);
    if (ax >= 3.0)
        return 0.0;
    const double pi = std::numbers::pi;
    const double sinc = ax == 0.0 ? 1.0 : std::sin(pi * x) / (pi * x);
    return sinc * (0.54 + 0.46 * std::cos(pi * x / 3.0));
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx"))) static void zeroUpperHalves() { _mm256_zeroupper(); }
#endif

// Runs at the start of each worker range: on processors with AVX it clears the upper register
// halves, which avoids the slowdown of SSE instructions that follow AVX ones on the same thread.
void clearUpperVectorState()
{
#if defined(__x86_64__) && defined(__GNUC__)
    // The processor is asked once, on first use; the static makes that initialisation thread-safe.
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        zeroUpperHalves();
#endif
}

// When shrinking, the kernel is widened by 1/scale and its values are scaled by scale, so it also
// averages away detail. For example, 100 → 50 gives scale 0.5 and support 6. Output 0 then has
// centre 0.5 and taps -6…7, which is 14 taps before trimming. Tap indexes can fall outside the
// source, and callers clamp them.
std::vector<ResampleTaps> resampleTaps(int srcStart, int srcLen, int dstLen)
{
    // A negative dstLen gives no entries. srcLen ≤ 0 with dstLen > 0 gives dstLen entries with no
    // weights.
    std::vector<ResampleTaps> out(size_t(std::max(dstLen, 0)));
    if (srcLen <= 0 || dstLen <= 0)
        return out;
    const double scale = double(dstLen) / double(srcLen);
    const double stretch = scale < 1.0 ? scale : 1.0; // kernel argument and value factor
    const double support = 3.0 / stretch;
    // Each output pixel's taps are its own, so the outputs split over the cores.
    const int perPixel = int(2.0 * support) + 2;
    parallelRanges(dstLen, std::max(1, 20000 / perPixel), [&](int begin, int end) {
        clearUpperVectorState();
        for (int i = begin; i < end; ++i) {
            // Pixel centres are matched: output i's centre i + 0.5 maps back through 1/scale. For
            // example, 10 → 20 gives scale 2, and output 0 lands at source -0.25.
            const double centre = srcStart + (i + 0.5) / scale - 0.5;
            const int lo = int(std::floor(centre - support));
            const int hi = int(std::ceil(centre + support));
            ResampleTaps& t = out[size_t(i)];
            t.first = lo;
            t.weights.resize(size_t(hi - lo + 1));
            int sum = 0, largest = 0;
            for (int j = lo; j <= hi; ++j) {
                // Weight in 1/256 units. When shrinking it is multiplied by stretch, so the wider
                // kernel still sums to about 256.
                const int w = Rnd(hammingSincKernel((j - centre) * stretch) * stretch * 256.0);
                t.weights[size_t(j - lo)] = w;
                sum += w;
                // The strict comparison keeps the first of equal largest weights.
                if (w > t.weights[size_t(largest)])
                    largest = j - lo;
            }
            // The rounding remainder goes to the largest weight, so the weights sum to exactly 256
            // and a flat colour passes through unchanged. For example, a raw sum of 258 takes 2
            // off the largest weight.
            t.weights[size_t(largest)] += 256 - sum;
            // Trim zero weights at both ends.
            size_t a = 0, b = t.weights.size();
            // Both loops leave at least one weight, since the weights sum to 256 and cannot all be
            // zero.
            while (a + 1 < b && t.weights[a] == 0)
                ++a;
            while (b > a + 1 && t.weights[b - 1] == 0)
                --b;
            // `first` moves with the trimmed front, so it still names the source index of
            // weights[0].
            t.first += int(a);
            t.weights = std::vector<int>(t.weights.begin() + long(a), t.weights.begin() + long(b));
        }
    });
    return out;
}

// Gives every output the same number of taps, `count`, with its window lying wholly inside [0,
// limit). This lets the kernels read `count` pixels from first[i] without bounds checks. Taps
// beyond an edge are folded onto the edge pixel. The weights are stored count per output as int16,
// and again as int32 pairs: weight k in the low 16 bits and weight k+1 in the high 16 bits, in the
// order _mm_madd_epi16 multiplies them.
ResampleAxis ResampleAxis::make(int srcStart, int srcLen, int dstLen, int limit)
{
    ResampleAxis axis;
    const std::vector<ResampleTaps> taps = resampleTaps(srcStart, srcLen, dstLen);
    // With no outputs or no picture the axis is returned as default-built, with no weights.
    if (taps.empty() || limit <= 0)
        return axis;
    // Folded onto the picture, each output's taps span at most the picture's side.
    int count = 1;
    for (const ResampleTaps& t : taps) {
        // The clamped span of one output. For example, taps from -6 with 14 weights and limit 100
        // give lo 0 and hi 7, a span of 8.
        const int lo = std::clamp(t.first, 0, limit - 1);
        const int hi = std::clamp(t.first + int(t.weights.size()) - 1, 0, limit - 1);
        count = std::max(count, hi - lo + 1);
    }
    // A multiple of four where the picture allows: the row pass reads four pixels at a time.
    count = std::min((count + 3) / 4 * 4, limit);
    axis.count = count;
    axis.first.resize(taps.size());
    axis.weights.assign(taps.size() * size_t(count), 0);
    const int pairCount = (count + 1) / 2;
    axis.pairs.assign(taps.size() * size_t(pairCount), 0);
    for (size_t i = 0; i < taps.size(); ++i) {
        const ResampleTaps& t = taps[i];
        const int lo = std::clamp(t.first, 0, limit - 1);
        // Moves the window back where it would pass the far edge. For example, lo 95 with count 8
        // and limit 100 gives first 92. lo ≥ 0 and count ≤ limit keep first ≥ 0.
        const int first = std::min(lo, limit - count);
        axis.first[i] = first;
        std::int16_t* w = axis.weights.data() + i * size_t(count);
        for (size_t k = 0; k < t.weights.size(); ++k) {
            const int pos = std::clamp(t.first + int(k), 0, limit - 1);
            // Taps clamped to the same edge pixel add together. For example, taps at -2, -1 and 0
            // all add into position 0. Every position lands inside the window, and slots no tap
            // reaches stay zero.
            w[pos - first] = std::int16_t(w[pos - first] + t.weights[k]);
        }
        std::int32_t* pr = axis.pairs.data() + i * size_t(pairCount);
        for (int k = 0; k < count; k += 2) {
            // An odd count leaves the last pair with a zero high weight, so the pixel read beside
            // it adds nothing.
            const quint32 a = quint16(w[k]);
            const quint32 b = k + 1 < count ? quint16(w[k + 1]) : 0u;
            pr[k / 2] = std::int32_t(a | (b << 16));
        }
    }
    return axis;
}

namespace {

// Sums are in 1/256 units: adding 128 and shifting by 8 rounds to nearest. Negative lobes can push
// a channel outside 0–255, so it is clamped. For example, 255·256 + 300 = 65580 rounds to 256,
// which is clamped to 255.
inline quint32 clampByte(int v)
{
    v = (v + 128) >> 8;
    return quint32(v < 0 ? 0 : (v > 255 ? 255 : v));
}

inline quint32 packChannels(int a, int r, int g, int b)
{
    return (clampByte(a) << 24) | (clampByte(r) << 16) | (clampByte(g) << 8) | clampByte(b);
}

#if defined(__SSE2__)
// Four int32 channel sums, rounded, shifted and clamped to bytes, as one 32-bit pixel.
inline quint32 packSums(__m128i sums)
{
    // The two saturating packs clamp to the same 0–255 range as clampByte, keeping the channel
    // order: lane 0 becomes the lowest byte.
    const __m128i v = _mm_srai_epi32(_mm_add_epi32(sums, _mm_set1_epi32(128)), 8);
    const __m128i w = _mm_packs_epi32(v, v);
    return quint32(_mm_cvtsi128_si32(_mm_packus_epi16(w, w)));
}
// Two pixels' channels (8 bytes) as 16-bit pairs (c0 of both, c1 of both ...), ready to be
// multiplied with a weight pair.
inline __m128i pairUp(__m128i twoPixels16)
{
    // The input holds pixel A's four channels and then pixel B's as 16-bit values. The 8-byte
    // shift brings B's down, and the interleave gives A.c0, B.c0, A.c1, B.c1 and so on. A madd
    // with the pair (wA, wB) then gives wA·A.c + wB·B.c for each channel.
    return _mm_unpacklo_epi16(twoPixels16, _mm_srli_si128(twoPixels16, 8));
}
#endif

} // namespace

namespace {

// Output pixels [begin, end): taps four by four in SSE2 (or one by one without it).
void rowPassBasic(const quint32* in, quint32* out, const ResampleAxis& axis, int begin, int end)
{
    // `out` holds only the requested outputs: output i is written to out[i - begin]. Each output
    // reads `count` pixels from in + first[i], so `in` must hold the whole row the axis was built
    // for.
    const int count = axis.count;
    for (int i = begin; i < end; ++i) {
        const quint32* p = in + axis.first[size_t(i)];
#if defined(__SSE2__)
        const std::int32_t* pr = axis.pairsOf(i);
        const __m128i zero = _mm_setzero_si128();
        __m128i acc0 = zero, acc1 = zero;
        int k = 0;
        // A load gives four pixels. The low byte unpack carries pixels k and k+1 with pair k/2,
        // and the high one carries k+2 and k+3 with pair k/2 + 1.
        for (; k + 4 <= count; k += 4) {
            const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
            acc0 = _mm_add_epi32(
                acc0, _mm_madd_epi16(pairUp(_mm_unpacklo_epi8(px, zero)), _mm_set1_epi32(pr[k / 2])));
            acc1 = _mm_add_epi32(
                acc1, _mm_madd_epi16(pairUp(_mm_unpackhi_epi8(px, zero)), _mm_set1_epi32(pr[k / 2 + 1])));
        }
        // Tails for counts that are not multiples of four, which happen only when count equals the
        // picture's side. For example, count 3 takes one pair here and then one single pixel. The
        // single pixel's unused lanes are zero.
        if (k + 2 <= count) {
            const __m128i px = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + k));
            acc0 = _mm_add_epi32(
                acc0, _mm_madd_epi16(pairUp(_mm_unpacklo_epi8(px, zero)), _mm_set1_epi32(pr[k / 2])));
            k += 2;
        }
        if (k < count) {
            const __m128i px = _mm_cvtsi32_si128(int(p[k]));
            acc0 = _mm_add_epi32(
                acc0, _mm_madd_epi16(pairUp(_mm_unpacklo_epi8(px, zero)), _mm_set1_epi32(pr[k / 2])));
        }
        // Each accumulator holds four channel sums, one per lane, so adding the two gives the
        // pixel's totals.
        out[i - begin] = packSums(_mm_add_epi32(acc0, acc1));
#else
        const std::int16_t* w = axis.weightsOf(i);
        int a = 0, r = 0, g = 0, b = 0;
        for (int k = 0; k < count; ++k) {
            const quint32 px = p[k];
            a += w[k] * int(px >> 24);
            r += w[k] * int((px >> 16) & 0xFF);
            g += w[k] * int((px >> 8) & 0xFF);
            b += w[k] * int(px & 0xFF);
        }
        out[i - begin] = packChannels(a, r, g, b);
#endif
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same sums eight taps at a time with AVX2, for processors that have it; whole-number
// sums are the same in any order.
__attribute__((target("avx2"))) void rowPassAvx2(const quint32* in, quint32* out, const ResampleAxis& axis,
                                                 int begin, int end)
{
    const int count = axis.count;
    const __m256i zero = _mm256_setzero_si256();
    // Unpacking works within each 128-bit lane: lane 0 holds pixels 0-3 of the eight, lane 1
    // pixels 4-7; the low unpack gives pixels 0, 1 | 4, 5 and the high one 2, 3 | 6, 7.
    const __m256i loPairs = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2);
    const __m256i hiPairs = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
    for (int i = begin; i < end; ++i) {
        const quint32* p = in + axis.first[size_t(i)];
        const std::int32_t* pr = axis.pairsOf(i);
        __m256i acc0 = zero, acc1 = zero;
        int k = 0;
        for (; k + 8 <= count; k += 8) {
            const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k));
            // Only the low 128 bits, the four pairs for pixels k…k+7, are loaded. The permutes
            // below read only elements 0–3, so the upper half is never used.
            const __m256i w4 = _mm256_castsi128_si256(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(pr + k / 2)));
            const __m256i lo = _mm256_unpacklo_epi8(px, zero);
            const __m256i hi = _mm256_unpackhi_epi8(px, zero);
            acc0 = _mm256_add_epi32(acc0,
                                    _mm256_madd_epi16(_mm256_unpacklo_epi16(lo, _mm256_srli_si256(lo, 8)),
                                                      _mm256_permutevar8x32_epi32(w4, loPairs)));
            acc1 = _mm256_add_epi32(acc1,
                                    _mm256_madd_epi16(_mm256_unpacklo_epi16(hi, _mm256_srli_si256(hi, 8)),
                                                      _mm256_permutevar8x32_epi32(w4, hiPairs)));
        }
        const __m256i acc = _mm256_add_epi32(acc0, acc1);
        // The two 128-bit lanes fold into one set of four channel sums. Pixels left over from the
        // eight-wide loop are then handled two and one at a time, as in rowPassBasic.
        __m128i sums = _mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
        const __m128i z = _mm_setzero_si128();
        for (; k + 2 <= count; k += 2) {
            const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + k));
            sums = _mm_add_epi32(
                sums, _mm_madd_epi16(pairUp(_mm_unpacklo_epi8(two, z)), _mm_set1_epi32(pr[k / 2])));
        }
        if (k < count) {
            const __m128i one = _mm_cvtsi32_si128(int(p[k]));
            sums = _mm_add_epi32(
                sums, _mm_madd_epi16(pairUp(_mm_unpacklo_epi8(one, z)), _mm_set1_epi32(pr[k / 2])));
        }
        out[i - begin] = packSums(sums);
    }
}

// Asked once, on first use.
bool haveAvx2()
{
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

// Process-wide switch, read on every row pass. Turning it off sends every row pass to
// rowPassBasic, and the results are the same.
std::atomic<bool> wideAllowed{true};

} // namespace

void resampleAllowWideSimd(bool on) { wideAllowed = on; }

// Chooses the AVX2 kernel only when it is allowed and the processor has AVX2; otherwise it uses
// the SSE2 or scalar kernel.
void resampleRowPass(const quint32* in, quint32* out, const ResampleAxis& axis, int begin, int end)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (wideAllowed.load(std::memory_order_relaxed) && haveAvx2()) {
        rowPassAvx2(in, out, axis, begin, end);
        return;
    }
#endif
    rowPassBasic(in, out, axis, begin, end);
}

// rows[k] is the intermediate row that weights[k] applies to. Four output pixels are made per
// step, taking the rows two at a time. Interleaving the bytes of rows k and k+1 puts each channel
// next to its partner, and a madd with (w_k, w_k+1) weighs both at once.
void resampleColumnPass(const quint32* const* rows, const std::int16_t* weights, int count, quint32* out,
                        int width)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi32(128);
    for (; x + 4 <= width; x += 4) {
        __m128i s0 = zero, s1 = zero, s2 = zero, s3 = zero;
        // With an odd count the last step has no second row: b and its weight are both zero, and
        // rows[count] is never read.
        for (int k = 0; k < count; k += 2) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + x));
            const __m128i b = k + 1 < count
                ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k + 1] + x))
                : zero;
            const quint32 wb = k + 1 < count ? quint16(weights[k + 1]) : 0u;
            const __m128i wp = _mm_set1_epi32(int(quint16(weights[k]) | (wb << 16)));
            // After the unpack with zero, s0 collects pixel x's four channels, s1 pixel x+1's, s2
            // pixel x+2's and s3 pixel x+3's.
            const __m128i lo = _mm_unpacklo_epi8(a, b);
            const __m128i hi = _mm_unpackhi_epi8(a, b);
            s0 = _mm_add_epi32(s0, _mm_madd_epi16(_mm_unpacklo_epi8(lo, zero), wp));
            s1 = _mm_add_epi32(s1, _mm_madd_epi16(_mm_unpackhi_epi8(lo, zero), wp));
            s2 = _mm_add_epi32(s2, _mm_madd_epi16(_mm_unpacklo_epi8(hi, zero), wp));
            s3 = _mm_add_epi32(s3, _mm_madd_epi16(_mm_unpackhi_epi8(hi, zero), wp));
        }
        s0 = _mm_srai_epi32(_mm_add_epi32(s0, half), 8);
        s1 = _mm_srai_epi32(_mm_add_epi32(s1, half), 8);
        s2 = _mm_srai_epi32(_mm_add_epi32(s2, half), 8);
        s3 = _mm_srai_epi32(_mm_add_epi32(s3, half), 8);
        // The saturating packs clamp to 0–255 as clampByte does, and they keep the four pixels in
        // order.
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(s0, s1), _mm_packs_epi32(s2, s3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), bytes);
    }
#endif
    // Columns left over from the four-wide loop, or every column without SSE2.
    for (; x < width; ++x) {
        int a = 0, r = 0, g = 0, b = 0;
        for (int k = 0; k < count; ++k) {
            const quint32 px = rows[k][x];
            const int w = weights[k];
            a += w * int(px >> 24);
            r += w * int((px >> 16) & 0xFF);
            g += w * int((px >> 8) & 0xFF);
            b += w * int(px & 0xFF);
        }
        out[x] = packChannels(a, r, g, b);
    }
}

// Runs `work` on contiguous ranges that together cover [0, n). `work` must allow concurrent calls
// on disjoint ranges. Threads are joined before returning, so `work` may capture locals by
// reference.
void parallelRanges(int n, int minPerThread, const std::function<void(int, int)>& work)
{
    if (n <= 0)
        return;
    // At most four threads. A hardware_concurrency of 0 (unknown) clamps to one.
    const int cores = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    // For example, n = 10000 with a minimum of 2500 gives four parts. n = 3000 gives one part,
    // which runs on the calling thread.
    const int parts = std::clamp(n / std::max(minPerThread, 1), 1, cores);
    if (parts == 1) {
        work(0, n);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(size_t(parts - 1));
    for (int p = 1; p < parts; ++p)
        threads.emplace_back(
            [&work, n, parts, p] { work(int(qint64(n) * p / parts), int(qint64(n) * (p + 1) / parts)); });
    // The calling thread takes the first range itself. The products are taken in 64 bits so that
    // n·p cannot overflow.
    work(0, int(qint64(n) / parts));
    for (std::thread& t : threads)
        t.join();
}

namespace {

// Both pictures 32-bit, the destination area inside the destination; false when there is
// nothing to draw. Equal sizes are copied here.
bool prepareDraw(const QImage& srcImage, QImage& dst, const QRect& srcRect, const QRect& dstRect, QImage& src,
                 QRect& target)
{
    // The destination is converted in place when it is not 32-bit. A different-depth source is
    // converted into the local copy `src`.
    if (srcRect.isEmpty() || dstRect.isEmpty() || srcImage.isNull() || dst.isNull())
        return false;
    src = srcImage.depth() == 32 ? srcImage : srcImage.convertToFormat(QImage::Format_ARGB32);
    if (dst.depth() != 32)
        dst = dst.convertToFormat(QImage::Format_ARGB32);
    // Only the part of dstRect inside the destination is written. Parts of srcRect outside the
    // source are read from clamped edge pixels.
    target = dstRect.intersected(dst.rect());
    if (srcRect.size() == dstRect.size()) {
        for (int y = target.top(); y <= target.bottom(); ++y) {
            const int sy = std::clamp(srcRect.top() + (y - dstRect.top()), 0, src.height() - 1);
            const quint32* in = reinterpret_cast<const quint32*>(src.constScanLine(sy));
            quint32* out = reinterpret_cast<quint32*>(dst.scanLine(y));
            for (int x = target.left(); x <= target.right(); ++x)
                out[x] = in[std::clamp(srcRect.left() + (x - dstRect.left()), 0, src.width() - 1)];
        }
        // The copy finishes the work, so false tells the caller that nothing is left to draw.
        return false;
    }
    return !target.isEmpty();
}

} // namespace

void ResampleDraw(const QImage& srcImage, QImage& dst, const QRect& srcRect, const QRect& dstRect)
{
    QImage src;
    QRect target;
    if (!prepareDraw(srcImage, dst, srcRect, dstRect, src, target))
        return;

    // The axes are built against the whole source picture, so taps that fall just outside srcRect
    // read the real neighbouring pixels, and taps beyond the picture are clamped.
    const ResampleAxis h = ResampleAxis::make(srcRect.left(), srcRect.width(), dstRect.width(), src.width());
    const ResampleAxis v = ResampleAxis::make(srcRect.top(), srcRect.height(), dstRect.height(),
                                              src.height());
    // Only the output columns and rows of the target, and only the source rows they read.
    const int col0 = target.left() - dstRect.left(), cols = target.width();
    const int row0 = target.top() - dstRect.top(), rows = target.height();
    // (The first tap is not in step with the output row: an end weight rounded to zero is
    // left out, so look at every row.)
    int rowLo = v.first[size_t(row0)], rowHi = rowLo;
    for (int i = row0; i < row0 + rows; ++i) {
        rowLo = std::min(rowLo, v.first[size_t(i)]);
        rowHi = std::max(rowHi, v.first[size_t(i)]);
    }
    // Intermediate row y is source row rowLo + y, resampled across for columns col0 … col0 + cols
    // - 1 only.
    rowHi += v.count - 1;
    const int midRows = rowHi - rowLo + 1;
    // Every element is written by the row pass before the column pass reads it.
    std::unique_ptr<quint32[]> mid(new quint32[size_t(cols) * size_t(midRows)]);

    // Rows first: each source row is read by one thread and gives one row of `mid`.
    const int work = std::max(1, cols * h.count);
    // Each thread gets at least about 200000 multiply steps, counted as columns times taps.
    parallelRanges(midRows, std::max(1, 200000 / work), [&](int begin, int end) {
        clearUpperVectorState();
        for (int y = begin; y < end; ++y)
            resampleRowPass(reinterpret_cast<const quint32*>(src.constScanLine(rowLo + y)),
                            mid.get() + size_t(y) * size_t(cols), h, col0, col0 + cols);
    });

    // Then columns, one output row per call. The destination's rows are found from its bits,
    // taken once here: scanLine() on a picture is not for several threads at once.
    uchar* const dstBits = dst.bits();
    // bits() is called once here, before any thread starts; each output row's address is then
    // derived from it and the stride.
    const qsizetype dstStride = dst.bytesPerLine();
    const int columnWork = std::max(1, cols * v.count);
    parallelRanges(rows, std::max(1, 200000 / columnWork), [&](int begin, int end) {
        clearUpperVectorState();
        std::vector<const quint32*> in(size_t(v.count));
        for (int i = begin; i < end; ++i) {
            // Relative to rowLo. first + count - 1 ≤ rowHi, so every row read lies in `mid`.
            const int first = v.first[size_t(row0 + i)] - rowLo;
            for (int k = 0; k < v.count; ++k)
                in[size_t(k)] = mid.get() + size_t(first + k) * size_t(cols);
            resampleColumnPass(
                in.data(), v.weightsOf(row0 + i), v.count,
                reinterpret_cast<quint32*>(dstBits + (target.top() + i) * dstStride) + target.left(), cols);
        }
    });
}

namespace {

// One output pixel from taps over 32-bit pixels at stride `step` (in pixels).
inline quint32 applyTaps(const quint32* base, const ResampleTaps& t, const int* clampIndex, size_t step)
{
    // Each tap reads the pixel at its clamped index times `step`: 1 along a row, or the row width
    // down a column.
    int a = 0, r = 0, g = 0, b = 0;
    const int n = int(t.weights.size());
    for (int k = 0; k < n; ++k) {
        const int w = t.weights[size_t(k)];
        const quint32 p = base[size_t(clampIndex[k]) * step];
        a += w * int(p >> 24);
        r += w * int((p >> 16) & 0xFF);
        g += w * int((p >> 8) & 0xFF);
        b += w * int(p & 0xFF);
    }
    return packChannels(a, r, g, b);
}

// Source indexes of the taps, clamped to the picture.
std::vector<std::vector<int>> clampedIndexes(const std::vector<ResampleTaps>& taps, int limit)
{
    // Clamped indexes stay in ascending order, so each list's front and back are its smallest and
    // largest entries.
    std::vector<std::vector<int>> out(taps.size());
    for (size_t i = 0; i < taps.size(); ++i) {
        out[i].resize(taps[i].weights.size());
        for (size_t k = 0; k < out[i].size(); ++k)
            out[i][k] = std::clamp(taps[i].first + int(k), 0, limit - 1);
    }
    return out;
}

} // namespace

// The same result as ResampleDraw without padding, SIMD or threads. It reads each tap through its
// clamped index, and its intermediate rows span the whole of dstRect's width.
void ResampleDrawPlain(const QImage& srcImage, QImage& dst, const QRect& srcRect, const QRect& dstRect)
{
    QImage src;
    QRect target;
    if (!prepareDraw(srcImage, dst, srcRect, dstRect, src, target))
        return;

    const auto hTaps = resampleTaps(srcRect.left(), srcRect.width(), dstRect.width());
    const auto vTaps = resampleTaps(srcRect.top(), srcRect.height(), dstRect.height());
    const auto hIndex = clampedIndexes(hTaps, src.width());
    const auto vIndex = clampedIndexes(vTaps, src.height());

    // Rows first: only the source rows some output row reads.
    int rowLo = src.height(), rowHi = -1;
    // Only the rows between the lowest and the highest clamped index are resampled.
    for (const auto& idx : vIndex) {
        rowLo = std::min(rowLo, idx.front());
        rowHi = std::max(rowHi, idx.back());
    }
    const int w = dstRect.width();
    const int rows = rowHi - rowLo + 1;
    std::vector<quint32> mid(size_t(w) * size_t(rows));
    for (int y = 0; y < rows; ++y) {
        const quint32* in = reinterpret_cast<const quint32*>(src.constScanLine(rowLo + y));
        quint32* out = mid.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            out[x] = applyTaps(in, hTaps[size_t(x)], hIndex[size_t(x)].data(), 1);
    }

    // Then columns.
    std::vector<int> rel;
    // Only the target rows are made. `rel` turns each clamped source row into a row of `mid`.
    for (int y = target.top(); y <= target.bottom(); ++y) {
        const int i = y - dstRect.top();
        const auto& idx = vIndex[size_t(i)];
        rel.resize(idx.size());
        for (size_t k = 0; k < idx.size(); ++k)
            rel[k] = idx[k] - rowLo;
        quint32* out = reinterpret_cast<quint32*>(dst.scanLine(y));
        // Column x of `mid` starts at mid + (x - dstRect.left()), and a step of w moves down one
        // row.
        for (int x = target.left(); x <= target.right(); ++x)
            out[x] = applyTaps(mid.data() + (x - dstRect.left()), vTaps[size_t(i)], rel.data(), size_t(w));
    }
}

QImage resampled(const QImage& src, const QSize& size)
{
    QImage dst(size, QImage::Format_ARGB32);
    // The fill shows only when ResampleDraw draws nothing, for example for a null source, which
    // gives a transparent picture.
    dst.fill(0);
    ResampleDraw(src, dst, src.rect(), dst.rect());
    return dst;
}

// Equal sizes give a plain copy, which is never in order. Otherwise each added row is resampled
// across at once, and the down pass happens either in finish or, in order, as rows arrive.
StreamResampler::StreamResampler(QSize source, QSize size, bool inOrder)
    : m_source(source), m_size(size), m_copy(source == size), m_inOrder(inOrder && source != size)
{
    if (source.isEmpty() || size.isEmpty())
        return;
    if (!m_copy) {
        m_h = ResampleAxis::make(0, source.width(), size.width(), source.width());
        m_v = ResampleAxis::make(0, source.height(), size.height(), source.height());
    }
    // Without order every source row is kept until finish, so `m_rows` holds one row per source
    // row.
    int kept = source.height();
    if (m_inOrder) {
        // Output rows are made in order, each once every source row it reads is in; until then
        // its first source row must still be kept.
        m_ready.resize(size_t(size.height()));
        int ready = 0;
        kept = 1;
        // m_ready[i] is the last source row output i needs. The running maximum keeps it
        // non-decreasing, so outputs become ready in order. kept is the most rows any output spans
        // from its first row to the row that readies it. For example, with first 0 and count 8,
        // ready is 7 and kept is 8.
        for (int i = 0; i < size.height(); ++i) {
            ready = std::max(ready, m_v.first[size_t(i)] + m_v.count - 1);
            m_ready[size_t(i)] = ready;
            kept = std::max(kept, ready - m_v.first[size_t(i)] + 1);
        }
        // With rows added in increasing order, a ring of `kept` slots still holds an output's
        // first row when the output is emitted.
        m_ring = kept;
        m_out = QImage(size, QImage::Format_ARGB32);
        m_in.resize(size_t(m_v.count));
    }
    // An empty source or size returns before this point and leaves `m_rows` null, so addRow
    // ignores every row and finish returns a null picture.
    m_rows = QImage(size.width(), kept, QImage::Format_ARGB32);
    m_bits = m_rows.bits();
    m_stride = m_rows.bytesPerLine();
}

void StreamResampler::addRow(int y, const quint32* row)
{
    if (m_rows.isNull() || y < 0 || y >= m_source.height())
        return;
    // Row y takes the slot of row y - m_ring, which no pending output still reads.
    const int slot = m_inOrder ? y % m_ring : y;
    quint32* out = reinterpret_cast<quint32*>(m_bits + slot * m_stride);
    if (m_copy)
        std::copy(row, row + m_size.width(), out);
    else
        resampleRowPass(row, out, m_h, 0, m_size.width());
    if (m_inOrder)
        emitReadyRows(y);
}

void StreamResampler::emitReadyRows(int lastRow)
{
    const int cols = m_size.width();
    // `m_next` carries over between calls; each pass emits every output whose last needed row is
    // in.
    while (m_next < m_size.height() && m_ready[size_t(m_next)] <= lastRow) {
        const int first = m_v.first[size_t(m_next)];
        for (int k = 0; k < m_v.count; ++k)
            m_in[size_t(k)] = reinterpret_cast<const quint32*>(m_bits + ((first + k) % m_ring) * m_stride);
        resampleColumnPass(m_in.data(), m_v.weightsOf(m_next), m_v.count,
                           reinterpret_cast<quint32*>(m_out.scanLine(m_next)), cols);
        ++m_next;
    }
}

QImage StreamResampler::finish()
{
    if (m_rows.isNull())
        return QImage();
    // Returns the collected rows as the picture, since they are the source unchanged.
    if (m_copy)
        return std::move(m_rows);
    if (m_inOrder) {
        // Rows that were not added count as added last (a source cut short is not expected).
        emitReadyRows(m_source.height() - 1);
        m_rows = QImage();
        m_bits = nullptr;
        return std::move(m_out);
    }
    // Out of order every source row is still held, so the down pass runs over all outputs at once,
    // spread across threads like ResampleDraw's.
    QImage dst(m_size, QImage::Format_ARGB32);
    uchar* const dstBits = dst.bits();
    const qsizetype dstStride = dst.bytesPerLine();
    const int cols = m_size.width();
    const int work = std::max(1, cols * m_v.count);
    parallelRanges(m_size.height(), std::max(1, 200000 / work), [&](int begin, int end) {
        clearUpperVectorState();
        std::vector<const quint32*> in(size_t(m_v.count));
        for (int i = begin; i < end; ++i) {
            for (int k = 0; k < m_v.count; ++k)
                in[size_t(k)] = reinterpret_cast<const quint32*>(m_bits
                                                                 + (m_v.first[size_t(i)] + k) * m_stride);
            resampleColumnPass(in.data(), m_v.weightsOf(i), m_v.count,
                               reinterpret_cast<quint32*>(dstBits + i * dstStride), cols);
        }
    });
    // The kept rows are released once the picture is made.
    m_rows = QImage();
    m_bits = nullptr;
    return dst;
}
