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

// Sixteen sums to sixteen bytes, rounded and clamped to 0..255 (the sums are
// far inside the 32-bit range, so only the byte saturation clamps).
RESAMPLE_INLINE __m128i narrow16(Quad a0, Quad a1, Quad a2, Quad a3) {
    const __m128i lo = _mm_packs_epi32(intsFromQuad(a0), intsFromQuad(a1));
    const __m128i hi = _mm_packs_epi32(intsFromQuad(a2), intsFromQuad(a3));
    return _mm_packus_epi16(lo, hi);
}

// One source row across: widened once to doubles, then for each target pixel
// a four-lane sum (blue, green, red, and a lane that is thrown away). Four
// target pixels at a time keep four independent sums in flight.
inline void filterAcrossSimd(const std::uint8_t* source, int sourceWidth, const ResampleAxis& axis,
                             double* scratch, std::uint8_t* target) {
    const int bytes = 3 * sourceWidth;
    int s = 0;
    for (; s + 16 <= bytes; s += 16) {
        Quad q[4];
        widen16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + s)), q);
        for (int k = 0; k < 4; ++k) storeQuad(scratch + s + 4 * k, q[k]);
    }
    for (; s < bytes; ++s) scratch[s] = source[s];
    scratch[bytes] = 0.0;  // the spare lane of the last pixel

    const int taps = axis.taps;
    const int* index = axis.index.data();
    const double* weight = axis.weight.data();
    int x = 0;
    for (; x + 4 <= axis.targets; x += 4, index += 4 * taps, weight += 4 * taps) {
        Quad a0 = zeroQuad(), a1 = zeroQuad(), a2 = zeroQuad(), a3 = zeroQuad();
        for (int t = 0; t < taps; ++t) {
            a0 = addScaled(a0, weight[t], loadQuad(scratch + 3 * index[t]));
            a1 = addScaled(a1, weight[taps + t], loadQuad(scratch + 3 * index[taps + t]));
            a2 = addScaled(a2, weight[2 * taps + t], loadQuad(scratch + 3 * index[2 * taps + t]));
            a3 = addScaled(a3, weight[3 * taps + t], loadQuad(scratch + 3 * index[3 * taps + t]));
        }
        alignas(16) std::uint8_t px[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(px), narrow16(a0, a1, a2, a3));
        std::uint8_t* out = target + 3 * x;
        std::memcpy(out, px, 3);
        std::memcpy(out + 3, px + 4, 3);
        std::memcpy(out + 6, px + 8, 3);
        std::memcpy(out + 9, px + 12, 3);
    }
    for (; x < axis.targets; ++x, index += taps, weight += taps) {
        Quad a = zeroQuad();
        for (int t = 0; t < taps; ++t) a = addScaled(a, weight[t], loadQuad(scratch + 3 * index[t]));
        alignas(16) std::uint8_t px[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(px), narrow16(a, a, a, a));
        std::memcpy(target + 3 * x, px, 3);
    }
}

// One target row down: sixteen samples at a time, sixteen sums in flight.
inline void filterDownSimd(const std::uint8_t* const* rows, const double* weight, int taps, int bytes,
                           std::uint8_t* target) {
    for (int s = 0; s < bytes; s += 16) {
        Quad a0 = zeroQuad(), a1 = zeroQuad(), a2 = zeroQuad(), a3 = zeroQuad();
        for (int t = 0; t < taps; ++t) {
            Quad q[4];
            widen16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t] + s)), q);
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
