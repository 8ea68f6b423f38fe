#pragma once
// The vector row loops, written once and compiled once per instruction set:
// each resample_rows_<set>.cpp includes this inside its own anonymous
// namespace, with its own compile flags, after including what this file
// includes (so that those headers are not opened inside the namespace).
//
// Lanes only ever hold different samples, never parts of one sum: every
// sample's sum is built tap by tap in index order with a double multiply and a
// double add, exactly as in the plain loops, so every flavour gives the same
// bytes. Contraction into fused multiply-adds is off for the whole build.
// Conversion back to bytes rounds with the processor's default mode, to
// nearest with ties to even, as nearbyint does, and saturates to 0..255.
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "imaging/resample_axis.h"

#define RESAMPLE_INLINE inline __attribute__((always_inline))

// Four doubles: one pixel's blue, green, red and a spare lane, or four samples.
#ifdef __AVX2__
struct Quad {
    __m256d v;
};
RESAMPLE_INLINE Quad zeroQuad() { return {_mm256_setzero_pd()}; }
RESAMPLE_INLINE Quad loadQuad(const double* p) { return {_mm256_loadu_pd(p)}; }
RESAMPLE_INLINE void storeQuad(double* p, Quad q) { _mm256_storeu_pd(p, q.v); }
// a + w * b, as a multiply and then an add.
RESAMPLE_INLINE Quad addScaled(Quad a, double w, Quad b) {
    return {_mm256_add_pd(a.v, _mm256_mul_pd(_mm256_set1_pd(w), b.v))};
}
// Four 32-bit integers to four doubles, exactly.
RESAMPLE_INLINE Quad quadFromInts(__m128i i) { return {_mm256_cvtepi32_pd(i)}; }
// Four doubles to four 32-bit integers, rounded to nearest even.
RESAMPLE_INLINE __m128i intsFromQuad(Quad q) { return _mm256_cvtpd_epi32(q.v); }
#else
struct Quad {
    __m128d lo, hi;
};
RESAMPLE_INLINE Quad zeroQuad() { return {_mm_setzero_pd(), _mm_setzero_pd()}; }
RESAMPLE_INLINE Quad loadQuad(const double* p) { return {_mm_loadu_pd(p), _mm_loadu_pd(p + 2)}; }
RESAMPLE_INLINE void storeQuad(double* p, Quad q) {
    _mm_storeu_pd(p, q.lo);
    _mm_storeu_pd(p + 2, q.hi);
}
RESAMPLE_INLINE Quad addScaled(Quad a, double w, Quad b) {
    const __m128d ww = _mm_set1_pd(w);
    return {_mm_add_pd(a.lo, _mm_mul_pd(ww, b.lo)), _mm_add_pd(a.hi, _mm_mul_pd(ww, b.hi))};
}
RESAMPLE_INLINE Quad quadFromInts(__m128i i) {
    return {_mm_cvtepi32_pd(i), _mm_cvtepi32_pd(_mm_shuffle_epi32(i, 0xEE))};
}
RESAMPLE_INLINE __m128i intsFromQuad(Quad q) {
    return _mm_unpacklo_epi64(_mm_cvtpd_epi32(q.lo), _mm_cvtpd_epi32(q.hi));
}
#endif

// Sixteen bytes to sixteen doubles in four quads.
RESAMPLE_INLINE void widen16(__m128i bytes, Quad out[4]) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_unpacklo_epi8(bytes, zero), hi = _mm_unpackhi_epi8(bytes, zero);
    out[0] = quadFromInts(_mm_unpacklo_epi16(lo, zero));
    out[1] = quadFromInts(_mm_unpackhi_epi16(lo, zero));
    out[2] = quadFromInts(_mm_unpacklo_epi16(hi, zero));
    out[3] = quadFromInts(_mm_unpackhi_epi16(hi, zero));
}

// Sixteen bytes at p to sixteen doubles in four quads.
RESAMPLE_INLINE void widen16At(const std::uint8_t* p, Quad out[4]) {
#ifdef __AVX2__
    // 2^52 + b has b in its low mantissa bits: placing the byte there and
    // taking 2^52 off again gives b exactly, in fewer steps than a conversion.
    const __m256i bias = _mm256_set1_epi64x(0x4330000000000000);
    const __m256d biasValue = _mm256_set1_pd(4503599627370496.0);
    for (int k = 0; k < 4; ++k) {
        std::int32_t four;
        std::memcpy(&four, p + 4 * k, 4);
        const __m256i wide = _mm256_or_si256(_mm256_cvtepu8_epi64(_mm_cvtsi32_si128(four)), bias);
        out[k] = {_mm256_sub_pd(_mm256_castsi256_pd(wide), biasValue)};
    }
#else
    widen16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), out);
#endif
}

// Sixteen sums to sixteen bytes, rounded and clamped to 0..255 (the sums are
// far inside the 32-bit range, so only the byte saturation clamps).
RESAMPLE_INLINE __m128i narrow16(Quad a0, Quad a1, Quad a2, Quad a3) {
    const __m128i lo = _mm_packs_epi32(intsFromQuad(a0), intsFromQuad(a1));
    const __m128i hi = _mm_packs_epi32(intsFromQuad(a2), intsFromQuad(a3));
    return _mm_packus_epi16(lo, hi);
}

// Four pixels' worth of a channel, one per source row, back to bytes: dword r
// of the result is row r's blue, green, red and one byte to be overwritten.
RESAMPLE_INLINE __m128i pixelPerRow(Quad blue, Quad green, Quad red) {
    const __m128i blueGreen = _mm_packs_epi32(intsFromQuad(blue), intsFromQuad(green));
    const __m128i redRed = _mm_packs_epi32(intsFromQuad(red), intsFromQuad(red));
    const __m128i channelMajor = _mm_packus_epi16(blueGreen, redRed);  // b0..b3 g0..g3 r0..r3 r0..r3
#ifdef __SSSE3__
    return _mm_shuffle_epi8(channelMajor, _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
#else
    const __m128i bg = _mm_unpacklo_epi8(channelMajor, _mm_srli_si128(channelMajor, 4));  // b0 g0 b1 g1 ..
    const __m128i reds = _mm_srli_si128(channelMajor, 8);
    return _mm_unpacklo_epi16(bg, _mm_unpacklo_epi8(reds, reds));  // b0 g0 r0 r0 b1 g1 r1 r1 ..
#endif
}

// Writes one pixel of each of four rows; the fourth byte lands on the next
// pixel's blue, written after it, or on the row's slack.
RESAMPLE_INLINE void storePixelPerRow(__m128i pixels, std::uint8_t* const* targets, int x) {
#ifdef __SSE4_1__
    const std::int32_t p[4] = {_mm_cvtsi128_si32(pixels), _mm_extract_epi32(pixels, 1),
                               _mm_extract_epi32(pixels, 2), _mm_extract_epi32(pixels, 3)};
#else
    alignas(16) std::int32_t p[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(p), pixels);
#endif
    for (int r = 0; r < 4; ++r) std::memcpy(targets[r] + 3 * x, &p[r], 4);
}

// Target pixels filtered across per block: a block's source pixels, widened,
// stay in the first-level cache while its taps read them.
constexpr int kAcrossBlock = 64;

// The lowest and highest source pixel that target pixels [x0, x1) read.
RESAMPLE_INLINE void sourceRange(const ResampleAxis& axis, int x0, int x1, int& lo, int& hi) {
    const int* index = axis.index.data();
    lo = hi = index[static_cast<std::size_t>(x0) * axis.taps];
    for (std::size_t t = static_cast<std::size_t>(x0) * axis.taps, end = static_cast<std::size_t>(x1) * axis.taps;
         t < end; ++t) {
        lo = index[t] < lo ? index[t] : lo;
        hi = index[t] > hi ? index[t] : hi;
    }
}

// Samples [first, end) of four rows into `widened`, the rows side by side:
// widened[4 * (s - first) + r] is sample s of row r.
RESAMPLE_INLINE void widenFourRows(const std::uint8_t* const* sources, int first, int end, double* widened) {
    int s = first;
    for (; s + 8 <= end; s += 8, widened += 32) {
        const __m128i r0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sources[0] + s));
        const __m128i r1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sources[1] + s));
        const __m128i r2 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sources[2] + s));
        const __m128i r3 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sources[3] + s));
        const __m128i r01 = _mm_unpacklo_epi8(r0, r1), r23 = _mm_unpacklo_epi8(r2, r3);
        Quad q[4];
        widen16(_mm_unpacklo_epi16(r01, r23), q);
        for (int k = 0; k < 4; ++k) storeQuad(widened + 4 * k, q[k]);
        widen16(_mm_unpackhi_epi16(r01, r23), q);
        for (int k = 0; k < 4; ++k) storeQuad(widened + 16 + 4 * k, q[k]);
    }
    for (; s < end; ++s, widened += 4) {
        for (int r = 0; r < 4; ++r) widened[r] = sources[r][s];
    }
}

// Four source rows across together, a block of target pixels at a time. The
// block's source pixels are widened with the rows side by side, so that one
// quad is one sample of four rows; a target pixel is then three quad sums,
// blue, green and red, and two pixels at a time keep six sums in flight.
inline void filterAcrossSimd(const std::uint8_t* const* sources, int, const ResampleAxis& axis,
                             double* scratch, std::uint8_t* const* targets) {
    const int taps = axis.taps;
    for (int x0 = 0; x0 < axis.targets; x0 += kAcrossBlock) {
        const int x1 = x0 + kAcrossBlock < axis.targets ? x0 + kAcrossBlock : axis.targets;
        int lo, hi;
        sourceRange(axis, x0, x1, lo, hi);
        widenFourRows(sources, 3 * lo, 3 * (hi + 1), scratch + 12 * static_cast<std::ptrdiff_t>(lo));

        const int* index = axis.index.data() + static_cast<std::size_t>(x0) * taps;
        const double* weight = axis.weight.data() + static_cast<std::size_t>(x0) * taps;
        int x = x0;
        for (; x + 2 <= x1; x += 2, index += 2 * taps, weight += 2 * taps) {
            Quad b0 = zeroQuad(), g0 = zeroQuad(), r0 = zeroQuad();
            Quad b1 = zeroQuad(), g1 = zeroQuad(), r1 = zeroQuad();
            for (int t = 0; t < taps; ++t) {
                const double* p = scratch + 12 * index[t];
                const double w = weight[t];
                b0 = addScaled(b0, w, loadQuad(p));
                g0 = addScaled(g0, w, loadQuad(p + 4));
                r0 = addScaled(r0, w, loadQuad(p + 8));
                const double* q = scratch + 12 * index[taps + t];
                const double v = weight[taps + t];
                b1 = addScaled(b1, v, loadQuad(q));
                g1 = addScaled(g1, v, loadQuad(q + 4));
                r1 = addScaled(r1, v, loadQuad(q + 8));
            }
            storePixelPerRow(pixelPerRow(b0, g0, r0), targets, x);
            storePixelPerRow(pixelPerRow(b1, g1, r1), targets, x + 1);
        }
        for (; x < x1; ++x, index += taps, weight += taps) {
            Quad b = zeroQuad(), g = zeroQuad(), r = zeroQuad();
            for (int t = 0; t < taps; ++t) {
                const double* p = scratch + 12 * index[t];
                b = addScaled(b, weight[t], loadQuad(p));
                g = addScaled(g, weight[t], loadQuad(p + 4));
                r = addScaled(r, weight[t], loadQuad(p + 8));
            }
            storePixelPerRow(pixelPerRow(b, g, r), targets, x);
        }
    }
}

// One target row down: sixteen samples at a time, sixteen sums in flight.
inline void filterDownSimd(const std::uint8_t* const* rows, const double* weight, int taps, int bytes,
                           std::uint8_t* target) {
    for (int s = 0; s < bytes; s += 16) {
        Quad a0 = zeroQuad(), a1 = zeroQuad(), a2 = zeroQuad(), a3 = zeroQuad();
        for (int t = 0; t < taps; ++t) {
            Quad q[4];
            widen16At(rows[t] + s, q);
            const double w = weight[t];
            a0 = addScaled(a0, w, q[0]);
            a1 = addScaled(a1, w, q[1]);
            a2 = addScaled(a2, w, q[2]);
            a3 = addScaled(a3, w, q[3]);
        }
        const __m128i out = narrow16(a0, a1, a2, a3);
        if (bytes - s >= 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + s), out);
        } else {
            alignas(16) std::uint8_t tail[16];
            _mm_store_si128(reinterpret_cast<__m128i*>(tail), out);
            std::memcpy(target + s, tail, static_cast<std::size_t>(bytes - s));
        }
    }
}

#ifdef __AVX512F__
// Eight bytes to eight doubles: 2^52 + b, less 2^52, is b exactly.
RESAMPLE_INLINE __m512d widen8(__m128i bytes) {
    const __m512i wide = _mm512_or_si512(_mm512_cvtepu8_epi64(bytes), _mm512_set1_epi64(0x4330000000000000));
    return _mm512_sub_pd(_mm512_castsi512_pd(wide), _mm512_set1_pd(4503599627370496.0));
}

// Eight sums to eight bytes in the low half: clamped to 0..255, then 2^52
// added, which leaves the sum rounded to nearest with ties to even in the low
// byte.
RESAMPLE_INLINE __m128i narrow8(__m512d sums) {
    const __m512d clamped = _mm512_min_pd(_mm512_max_pd(sums, _mm512_setzero_pd()), _mm512_set1_pd(255.0));
    return _mm512_cvtepi64_epi8(_mm512_castpd_si512(_mm512_add_pd(clamped, _mm512_set1_pd(4503599627370496.0))));
}

// Samples [first, end) of eight rows into `widened`, the rows side by side:
// widened[8 * (s - first) + r] is sample s of row r.
RESAMPLE_INLINE void widenEightRows(const std::uint8_t* const* sources, int first, int end, double* widened) {
    int s = first;
    for (; s + 8 <= end; s += 8, widened += 64) {
        __m128i r[8];
        for (int k = 0; k < 8; ++k) r[k] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sources[k] + s));
        const __m128i r01 = _mm_unpacklo_epi8(r[0], r[1]), r23 = _mm_unpacklo_epi8(r[2], r[3]);
        const __m128i r45 = _mm_unpacklo_epi8(r[4], r[5]), r67 = _mm_unpacklo_epi8(r[6], r[7]);
        const __m128i lo03 = _mm_unpacklo_epi16(r01, r23), hi03 = _mm_unpackhi_epi16(r01, r23);
        const __m128i lo47 = _mm_unpacklo_epi16(r45, r67), hi47 = _mm_unpackhi_epi16(r45, r67);
        // Each holds two samples of all eight rows.
        const __m128i pairs[4] = {_mm_unpacklo_epi32(lo03, lo47), _mm_unpackhi_epi32(lo03, lo47),
                                  _mm_unpacklo_epi32(hi03, hi47), _mm_unpackhi_epi32(hi03, hi47)};
        for (int k = 0; k < 4; ++k) {
            _mm512_storeu_pd(widened + 16 * k, widen8(pairs[k]));
            _mm512_storeu_pd(widened + 16 * k + 8, widen8(_mm_srli_si128(pairs[k], 8)));
        }
    }
    for (; s < end; ++s, widened += 8) {
        for (int k = 0; k < 8; ++k) widened[k] = sources[k][s];
    }
}

// Writes one pixel of each of eight rows; the fourth byte of each store lands
// on the next pixel's blue, written after it, or on the row's slack.
RESAMPLE_INLINE void storePixelPerEightRows(__m512d blue, __m512d green, __m512d red,
                                            std::uint8_t* const* targets, int x) {
    const __m128i reds = narrow8(red);
    const __m128i blueGreen = _mm_unpacklo_epi8(narrow8(blue), narrow8(green));
    const __m128i redRed = _mm_unpacklo_epi8(reds, reds);
    const __m128i halves[2] = {_mm_unpacklo_epi16(blueGreen, redRed), _mm_unpackhi_epi16(blueGreen, redRed)};
    for (int h = 0; h < 2; ++h) {
        const std::int32_t p[4] = {_mm_cvtsi128_si32(halves[h]), _mm_extract_epi32(halves[h], 1),
                                   _mm_extract_epi32(halves[h], 2), _mm_extract_epi32(halves[h], 3)};
        for (int k = 0; k < 4; ++k) std::memcpy(targets[4 * h + k] + 3 * x, &p[k], 4);
    }
}

// The pass across with eight rows to a vector, as filterAcrossSimd.
inline void filterAcrossWide(const std::uint8_t* const* sources, int, const ResampleAxis& axis,
                             double* scratch, std::uint8_t* const* targets) {
    const int taps = axis.taps;
    for (int x0 = 0; x0 < axis.targets; x0 += kAcrossBlock) {
        const int x1 = x0 + kAcrossBlock < axis.targets ? x0 + kAcrossBlock : axis.targets;
        int lo, hi;
        sourceRange(axis, x0, x1, lo, hi);
        widenEightRows(sources, 3 * lo, 3 * (hi + 1), scratch + 24 * static_cast<std::ptrdiff_t>(lo));

        const int* index = axis.index.data() + static_cast<std::size_t>(x0) * taps;
        const double* weight = axis.weight.data() + static_cast<std::size_t>(x0) * taps;
        int x = x0;
        for (; x + 2 <= x1; x += 2, index += 2 * taps, weight += 2 * taps) {
            __m512d b0 = _mm512_setzero_pd(), g0 = b0, r0 = b0, b1 = b0, g1 = b0, r1 = b0;
            for (int t = 0; t < taps; ++t) {
                const double* p = scratch + 24 * index[t];
                const __m512d w = _mm512_set1_pd(weight[t]);
                b0 = _mm512_add_pd(b0, _mm512_mul_pd(w, _mm512_loadu_pd(p)));
                g0 = _mm512_add_pd(g0, _mm512_mul_pd(w, _mm512_loadu_pd(p + 8)));
                r0 = _mm512_add_pd(r0, _mm512_mul_pd(w, _mm512_loadu_pd(p + 16)));
                const double* q = scratch + 24 * index[taps + t];
                const __m512d v = _mm512_set1_pd(weight[taps + t]);
                b1 = _mm512_add_pd(b1, _mm512_mul_pd(v, _mm512_loadu_pd(q)));
                g1 = _mm512_add_pd(g1, _mm512_mul_pd(v, _mm512_loadu_pd(q + 8)));
                r1 = _mm512_add_pd(r1, _mm512_mul_pd(v, _mm512_loadu_pd(q + 16)));
            }
            storePixelPerEightRows(b0, g0, r0, targets, x);
            storePixelPerEightRows(b1, g1, r1, targets, x + 1);
        }
        for (; x < x1; ++x, index += taps, weight += taps) {
            __m512d b = _mm512_setzero_pd(), g = b, r = b;
            for (int t = 0; t < taps; ++t) {
                const double* p = scratch + 24 * index[t];
                const __m512d w = _mm512_set1_pd(weight[t]);
                b = _mm512_add_pd(b, _mm512_mul_pd(w, _mm512_loadu_pd(p)));
                g = _mm512_add_pd(g, _mm512_mul_pd(w, _mm512_loadu_pd(p + 8)));
                r = _mm512_add_pd(r, _mm512_mul_pd(w, _mm512_loadu_pd(p + 16)));
            }
            storePixelPerEightRows(b, g, r, targets, x);
        }
    }
}

// The pass down with eight doubles to a vector: sixty-four samples at a time,
// sixty-four sums in flight.
inline void filterDownWide(const std::uint8_t* const* rows, const double* weight, int taps, int bytes,
                           std::uint8_t* target) {
    for (int s = 0; s < bytes; s += 64) {
        __m512d a[8];
        for (int k = 0; k < 8; ++k) a[k] = _mm512_setzero_pd();
        for (int t = 0; t < taps; ++t) {
            const std::uint8_t* p = rows[t] + s;
            const __m512d w = _mm512_set1_pd(weight[t]);
            for (int k = 0; k < 8; ++k) {
                const __m512d v = widen8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 8 * k)));
                a[k] = _mm512_add_pd(a[k], _mm512_mul_pd(w, v));
            }
        }
        alignas(64) std::uint8_t out[64];
        for (int k = 0; k < 8; ++k) _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 8 * k), narrow8(a[k]));
        std::memcpy(target + s, out, static_cast<std::size_t>(bytes - s < 64 ? bytes - s : 64));
    }
}
#endif
