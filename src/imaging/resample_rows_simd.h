#pragma once
// The vector row loops, written once and compiled once per instruction set:
// each resample_rows_<set>.cpp includes this inside its own anonymous
// namespace, with its own compile flags, after including what this file
// includes (so that those headers are not opened inside the namespace).
// A vector holds kLanes floats: 4 with SSE2, 8 with AVX2, 16 with AVX-512.
//
// Lanes only ever hold different samples, never parts of one sum. Each sum is
// taken in single precision with the weights of ResampleAxis::weightSingle,
// twice the lanes of double for the same work. Such a sum F rounds to the
// byte of the defined double sum D whenever F lies less than
// ResampleAxis::singleLimit from its nearest integer (singleSumLimit proves
// it). The loops round F, measure that distance exactly (F and its rounded
// value are floats below 2^24 less than 1 apart, so their difference is
// exact), and take every sample at the limit or beyond again with
// exactAcross or exactDown, the plain loops' own code. So every flavour gives
// the plain loops' bytes, and the rare double sums (a few in ten thousand
// samples on a photo) cost almost nothing. Both passes are exact on their
// own: the work rows between them hold the defined bytes, not the floats.
//
// Conversion to integers rounds with the processor's default mode, to
// nearest with ties to even, as nearbyint does; the sums are never negative
// (the weights are positive), and the packing saturates at 255.
#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "imaging/resample_axis.h"
#include "imaging/resample_exact_sum.h"

#define RESAMPLE_INLINE inline __attribute__((always_inline))

#if defined(__AVX512F__)
constexpr int kLanes = 16;
using LaneMask = std::uint32_t;
struct Floats {
    __m512 v;
};
struct Ints {
    __m512i v;
};
RESAMPLE_INLINE Floats zeroFloats() { return {_mm512_setzero_ps()}; }
RESAMPLE_INLINE Floats broadcast(float w) { return {_mm512_set1_ps(w)}; }
RESAMPLE_INLINE Floats loadFloats(const float* p) { return {_mm512_loadu_ps(p)}; }
RESAMPLE_INLINE void storeFloats(float* p, Floats f) { _mm512_storeu_ps(p, f.v); }
// a + w * x. AVX-512 has fused multiply-adds, and the bound holds with them.
RESAMPLE_INLINE Floats mulAdd(Floats a, Floats w, Floats x) { return {_mm512_fmadd_ps(w.v, x.v, a.v)}; }
// The low kLanes bytes to floats.
RESAMPLE_INLINE Floats floatsFromBytes(__m128i bytes) {
    return {_mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(bytes))};
}
RESAMPLE_INLINE Ints roundToInts(Floats f) { return {_mm512_cvtps_epi32(f.v)}; }
// Lanes whose sum lies `limit` or farther from its rounded value.
RESAMPLE_INLINE LaneMask unsettled(Floats f, Ints rounded, Floats limit) {
    const __m512 distance = _mm512_abs_ps(_mm512_sub_ps(f.v, _mm512_cvtepi32_ps(rounded.v)));
    return _mm512_cmp_ps_mask(distance, limit.v, _CMP_GE_OQ);
}
RESAMPLE_INLINE void storeInts(std::int32_t* p, Ints i) { _mm512_storeu_si512(p, i.v); }
RESAMPLE_INLINE Ints loadInts(const std::int32_t* p) { return {_mm512_loadu_si512(p)}; }
#elif defined(__AVX2__)
constexpr int kLanes = 8;
using LaneMask = std::uint32_t;
struct Floats {
    __m256 v;
};
struct Ints {
    __m256i v;
};
RESAMPLE_INLINE Floats zeroFloats() { return {_mm256_setzero_ps()}; }
RESAMPLE_INLINE Floats broadcast(float w) { return {_mm256_set1_ps(w)}; }
RESAMPLE_INLINE Floats loadFloats(const float* p) { return {_mm256_loadu_ps(p)}; }
RESAMPLE_INLINE void storeFloats(float* p, Floats f) { _mm256_storeu_ps(p, f.v); }
// a + w * x as a multiply and an add: AVX2 alone does not promise fused ones.
RESAMPLE_INLINE Floats mulAdd(Floats a, Floats w, Floats x) {
    return {_mm256_add_ps(a.v, _mm256_mul_ps(w.v, x.v))};
}
RESAMPLE_INLINE Floats floatsFromBytes(__m128i bytes) {
    return {_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes))};
}
RESAMPLE_INLINE Ints roundToInts(Floats f) { return {_mm256_cvtps_epi32(f.v)}; }
RESAMPLE_INLINE LaneMask unsettled(Floats f, Ints rounded, Floats limit) {
    const __m256 difference = _mm256_sub_ps(f.v, _mm256_cvtepi32_ps(rounded.v));
    const __m256 distance = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), difference);
    return static_cast<LaneMask>(_mm256_movemask_ps(_mm256_cmp_ps(distance, limit.v, _CMP_GE_OQ)));
}
RESAMPLE_INLINE void storeInts(std::int32_t* p, Ints i) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), i.v); }
RESAMPLE_INLINE Ints loadInts(const std::int32_t* p) {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))};
}
#else
constexpr int kLanes = 4;
using LaneMask = std::uint32_t;
struct Floats {
    __m128 v;
};
struct Ints {
    __m128i v;
};
RESAMPLE_INLINE Floats zeroFloats() { return {_mm_setzero_ps()}; }
RESAMPLE_INLINE Floats broadcast(float w) { return {_mm_set1_ps(w)}; }
RESAMPLE_INLINE Floats loadFloats(const float* p) { return {_mm_loadu_ps(p)}; }
RESAMPLE_INLINE void storeFloats(float* p, Floats f) { _mm_storeu_ps(p, f.v); }
RESAMPLE_INLINE Floats mulAdd(Floats a, Floats w, Floats x) { return {_mm_add_ps(a.v, _mm_mul_ps(w.v, x.v))}; }
RESAMPLE_INLINE Floats floatsFromBytes(__m128i bytes) {
    const __m128i zero = _mm_setzero_si128();
    return {_mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero))};
}
RESAMPLE_INLINE Ints roundToInts(Floats f) { return {_mm_cvtps_epi32(f.v)}; }
RESAMPLE_INLINE LaneMask unsettled(Floats f, Ints rounded, Floats limit) {
    const __m128 difference = _mm_sub_ps(f.v, _mm_cvtepi32_ps(rounded.v));
    const __m128 distance = _mm_andnot_ps(_mm_set1_ps(-0.0f), difference);
    return static_cast<LaneMask>(_mm_movemask_ps(_mm_cmpge_ps(distance, limit.v)));
}
RESAMPLE_INLINE void storeInts(std::int32_t* p, Ints i) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), i.v); }
RESAMPLE_INLINE Ints loadInts(const std::int32_t* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
#endif

// ---- The pass down ----

// Samples handled per step of the pass down: four vectors.
constexpr int kDownBlock = 4 * kLanes;
static_assert(kDownBlock <= kWorkRowSlack, "a step may read this far past a row's last sample");

// kDownBlock bytes at p to four vectors of floats.
RESAMPLE_INLINE void widenDownBlock(const std::uint8_t* p, Floats out[4]) {
#if defined(__AVX512F__)
    for (int k = 0; k < 4; ++k) out[k] = floatsFromBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k)));
#elif defined(__AVX2__)
    for (int k = 0; k < 4; ++k) out[k] = floatsFromBytes(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 8 * k)));
#else
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_unpacklo_epi8(bytes, zero), hi = _mm_unpackhi_epi8(bytes, zero);
    out[0] = {_mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero))};
    out[1] = {_mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero))};
    out[2] = {_mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero))};
    out[3] = {_mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero))};
#endif
}

// Four vectors of non-negative integers to kDownBlock bytes, saturated at 255.
RESAMPLE_INLINE void narrowDownBlock(const Ints in[4], std::uint8_t* out) {
#if defined(__AVX512F__)
    for (int k = 0; k < 4; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * k), _mm512_cvtusepi32_epi8(in[k].v));
#elif defined(__AVX2__)
    // The packs work within each 128-bit half: the dwords come out as
    // 0-3 of in[0], in[1], in[2], in[3], then 4-7 of each, and are put in order.
    const __m256i mixed = _mm256_packus_epi16(_mm256_packs_epi32(in[0].v, in[1].v), _mm256_packs_epi32(in[2].v, in[3].v));
    const __m256i ordered = _mm256_permutevar8x32_epi32(mixed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), ordered);
#else
    const __m128i lo = _mm_packs_epi32(in[0].v, in[1].v), hi = _mm_packs_epi32(in[2].v, in[3].v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
#endif
}

// Takes the samples of one step that the single-precision sums left
// unsettled (bit k of `unsettledLanes` for sample first + k) again in double.
__attribute__((noinline)) void settleDown(const std::uint8_t* const* rows, const ResampleAxis& axis, int i,
                                          int taps, int first, int bytes, std::uint64_t unsettledLanes,
                                          std::uint8_t* out) {
    for (int k = 0; k < kDownBlock && first + k < bytes; ++k) {
        if ((unsettledLanes >> k) & 1) out[k] = exactDown(rows, axis, i, taps, first + k);
    }
}

// One target row down, kDownBlock samples at a time: each sum in single
// precision (error bound: singleSumLimit), every sample it cannot settle
// taken again in double, so the row is exactDown's.
inline void filterDownFast(const std::uint8_t* const* rows, const ResampleAxis& axis, int i, int taps, int bytes,
                           std::uint8_t* target) {
    const float* weight = axis.weightSingle.data() + static_cast<std::size_t>(i) * axis.taps;
    const Floats limit = broadcast(axis.singleLimit);
    for (int s = 0; s < bytes; s += kDownBlock) {
        Floats sum[4] = {zeroFloats(), zeroFloats(), zeroFloats(), zeroFloats()};
        for (int t = 0; t < taps; ++t) {
            Floats samples[4];
            widenDownBlock(rows[t] + s, samples);
            const Floats w = broadcast(weight[t]);
            for (int k = 0; k < 4; ++k) sum[k] = mulAdd(sum[k], w, samples[k]);
        }
        Ints rounded[4];
        std::uint64_t unsettledLanes = 0;
        for (int k = 0; k < 4; ++k) {
            rounded[k] = roundToInts(sum[k]);
            unsettledLanes |= static_cast<std::uint64_t>(unsettled(sum[k], rounded[k], limit)) << (k * kLanes);
        }
        std::uint8_t out[kDownBlock];
        narrowDownBlock(rounded, out);
        if (unsettledLanes) settleDown(rows, axis, i, taps, s, bytes, unsettledLanes, out);
        if (bytes - s >= kDownBlock) {
            std::memcpy(target + s, out, kDownBlock);
        } else {
            std::memcpy(target + s, out, static_cast<std::size_t>(bytes - s));
        }
    }
}

// ---- The pass across ----

#if defined(__AVX2__)
// Samples s..s+7 of eight rows, transposed: the low eight bytes of out[k] are
// sample s + 2k of rows 0..7, the high eight sample s + 2k + 1.
RESAMPLE_INLINE void transposeEight(const std::uint8_t* const* rows, int s, __m128i out[4]) {
    __m128i r[8];
    for (int k = 0; k < 8; ++k) r[k] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[k] + s));
    const __m128i r01 = _mm_unpacklo_epi8(r[0], r[1]), r23 = _mm_unpacklo_epi8(r[2], r[3]);
    const __m128i r45 = _mm_unpacklo_epi8(r[4], r[5]), r67 = _mm_unpacklo_epi8(r[6], r[7]);
    const __m128i lo03 = _mm_unpacklo_epi16(r01, r23), hi03 = _mm_unpackhi_epi16(r01, r23);
    const __m128i lo47 = _mm_unpacklo_epi16(r45, r67), hi47 = _mm_unpackhi_epi16(r45, r67);
    out[0] = _mm_unpacklo_epi32(lo03, lo47);
    out[1] = _mm_unpackhi_epi32(lo03, lo47);
    out[2] = _mm_unpacklo_epi32(hi03, hi47);
    out[3] = _mm_unpackhi_epi32(hi03, hi47);
}
#endif

// Samples [first, end) of kLanes rows into `widened` as floats, the rows side
// by side: widened[kLanes * (s - first) + r] is sample s of row r.
RESAMPLE_INLINE void widenRows(const std::uint8_t* const* sources, int first, int end, float* widened) {
    int s = first;
    for (; s + 8 <= end; s += 8, widened += 8 * kLanes) {
#if defined(__AVX512F__)
        __m128i top[4], bottom[4];
        transposeEight(sources, s, top);
        transposeEight(sources + 8, s, bottom);
        for (int k = 0; k < 4; ++k) {
            storeFloats(widened + 32 * k, floatsFromBytes(_mm_unpacklo_epi64(top[k], bottom[k])));
            storeFloats(widened + 32 * k + 16, floatsFromBytes(_mm_unpackhi_epi64(top[k], bottom[k])));
        }
#elif defined(__AVX2__)
        __m128i pairs[4];
        transposeEight(sources, s, pairs);
        for (int k = 0; k < 4; ++k) {
            storeFloats(widened + 16 * k, floatsFromBytes(pairs[k]));
            storeFloats(widened + 16 * k + 8, floatsFromBytes(_mm_srli_si128(pairs[k], 8)));
        }
#else
        __m128i r[4];
        for (int k = 0; k < 4; ++k) r[k] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sources[k] + s));
        const __m128i r01 = _mm_unpacklo_epi8(r[0], r[1]), r23 = _mm_unpacklo_epi8(r[2], r[3]);
        // Each holds four samples of the four rows.
        const __m128i quads[2] = {_mm_unpacklo_epi16(r01, r23), _mm_unpackhi_epi16(r01, r23)};
        const __m128i zero = _mm_setzero_si128();
        for (int h = 0; h < 2; ++h) {
            const __m128i lo = _mm_unpacklo_epi8(quads[h], zero), hi = _mm_unpackhi_epi8(quads[h], zero);
            storeFloats(widened + 16 * h, {_mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero))});
            storeFloats(widened + 16 * h + 4, {_mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero))});
            storeFloats(widened + 16 * h + 8, {_mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero))});
            storeFloats(widened + 16 * h + 12, {_mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero))});
        }
#endif
    }
    for (; s < end; ++s, widened += kLanes) {
        for (int r = 0; r < kLanes; ++r) widened[r] = sources[r][s];
    }
}

// Rows of four that one 128-bit vector of pixels covers.
constexpr int kQuarters = kLanes / 4;

// One target pixel of each of the kLanes rows as bytes, from its blue, green
// and red (lane r for row r): dword k of quarters[q] is row 4q + k's pixel,
// blue, green, red and red again.
RESAMPLE_INLINE void pixelQuarters(Ints blue, Ints green, Ints red, __m128i quarters[kQuarters]) {
#if defined(__AVX512F__)
    const __m128i b = _mm512_cvtusepi32_epi8(blue.v), g = _mm512_cvtusepi32_epi8(green.v);
    const __m128i r = _mm512_cvtusepi32_epi8(red.v);
    const __m128i bgLo = _mm_unpacklo_epi8(b, g), bgHi = _mm_unpackhi_epi8(b, g);
    const __m128i rrLo = _mm_unpacklo_epi8(r, r), rrHi = _mm_unpackhi_epi8(r, r);
    quarters[0] = _mm_unpacklo_epi16(bgLo, rrLo);
    quarters[1] = _mm_unpackhi_epi16(bgLo, rrLo);
    quarters[2] = _mm_unpacklo_epi16(bgHi, rrHi);
    quarters[3] = _mm_unpackhi_epi16(bgHi, rrHi);
#elif defined(__AVX2__)
    // Per 128-bit half (four rows): b0..b3 g0..g3 r0..r3 r0..r3, then in pixel order.
    const __m256i channelMajor = _mm256_packus_epi16(_mm256_packs_epi32(blue.v, green.v),
                                                     _mm256_packs_epi32(red.v, red.v));
    const __m256i order = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15,
                                           0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    const __m256i pixels = _mm256_shuffle_epi8(channelMajor, order);
    quarters[0] = _mm256_castsi256_si128(pixels);
    quarters[1] = _mm256_extracti128_si256(pixels, 1);
#else
    const __m128i channelMajor = _mm_packus_epi16(_mm_packs_epi32(blue.v, green.v), _mm_packs_epi32(red.v, red.v));
    // b0..b3 g0..g3 r0..r3 r0..r3 to b0 g0 r0 r0 b1 g1 r1 r1 ..
    const __m128i bg = _mm_unpacklo_epi8(channelMajor, _mm_srli_si128(channelMajor, 4));
    const __m128i reds = _mm_srli_si128(channelMajor, 8);
    quarters[0] = _mm_unpacklo_epi16(bg, _mm_unpacklo_epi8(reds, reds));
#endif
}

// Writes pixel x of each of the kLanes rows. Each row takes four bytes: the
// fourth lands on the next pixel's blue, written after it, or on the row's slack.
RESAMPLE_INLINE void storePixelPerRow(const __m128i quarters[kQuarters], std::uint8_t* const* targets, int x) {
    std::int32_t pixels[kLanes];
    for (int q = 0; q < kQuarters; ++q) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + 4 * q), quarters[q]);
    for (int r = 0; r < kLanes; ++r) std::memcpy(targets[r] + 3 * x, &pixels[r], 4);
}

// Writes pixels x..x+3 of each of the kLanes rows, one 16-byte store a row
// (quarters[i] as pixelQuarters made them for pixel x + i): twelve bytes,
// then four that land on pixel x + 4, written after them, or on the row's slack.
RESAMPLE_INLINE void storeFourPixelsPerRow(const __m128i quarters[4][kQuarters], std::uint8_t* const* targets, int x) {
#if defined(__SSSE3__)
    const __m128i packed = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 3, 7, 11, 15);
    for (int q = 0; q < kQuarters; ++q) {
        // A 4x4 transpose of dwords: pixels of one row side by side.
        const __m128i p01lo = _mm_unpacklo_epi32(quarters[0][q], quarters[1][q]);
        const __m128i p01hi = _mm_unpackhi_epi32(quarters[0][q], quarters[1][q]);
        const __m128i p23lo = _mm_unpacklo_epi32(quarters[2][q], quarters[3][q]);
        const __m128i p23hi = _mm_unpackhi_epi32(quarters[2][q], quarters[3][q]);
        const __m128i rows[4] = {_mm_unpacklo_epi64(p01lo, p23lo), _mm_unpackhi_epi64(p01lo, p23lo),
                                 _mm_unpacklo_epi64(p01hi, p23hi), _mm_unpackhi_epi64(p01hi, p23hi)};
        for (int k = 0; k < 4; ++k) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(targets[4 * q + k] + 3 * x), _mm_shuffle_epi8(rows[k], packed));
        }
    }
#else
    for (int i = 0; i < 4; ++i) storePixelPerRow(quarters[i], targets, x + i);
#endif
}

// Takes the channels of target pixel x that the single-precision sums left
// unsettled (bit r of unsettledLanes[c] for row r, channel c) again in double.
__attribute__((noinline)) void settleAcross(const std::uint8_t* const* sources, const ResampleAxis& axis, int x,
                                            const LaneMask unsettledLanes[3], Ints channels[3]) {
    for (int c = 0; c < 3; ++c) {
        if (!unsettledLanes[c]) continue;
        std::int32_t lanes[kLanes];
        storeInts(lanes, channels[c]);
        for (int r = 0; r < kLanes; ++r) {
            if ((unsettledLanes[c] >> r) & 1) lanes[r] = exactAcross(sources[r], axis, x, c);
        }
        channels[c] = loadInts(lanes);
    }
}

// Rounds target pixel x of the kLanes rows, settles what single precision
// cannot, and makes its bytes.
RESAMPLE_INLINE void finishPixel(Floats blue, Floats green, Floats red, Floats limit,
                                 const std::uint8_t* const* sources, const ResampleAxis& axis, int x,
                                 __m128i quarters[kQuarters]) {
    Ints channels[3] = {roundToInts(blue), roundToInts(green), roundToInts(red)};
    const LaneMask unsettledLanes[3] = {unsettled(blue, channels[0], limit), unsettled(green, channels[1], limit),
                                        unsettled(red, channels[2], limit)};
    if (unsettledLanes[0] | unsettledLanes[1] | unsettledLanes[2]) {
        settleAcross(sources, axis, x, unsettledLanes, channels);
    }
    pixelQuarters(channels[0], channels[1], channels[2], quarters);
}

// The three sums of target pixels x and x + 1, each tap's weight from
// `weight` and source pixel from `offset` (those of pixel x; pixel x + 1's
// follow `taps` later).
RESAMPLE_INLINE void sumPixelPair(const float* scratch, const int* offset, const float* weight, int taps,
                                  Floats sums[2][3]) {
    Floats b0 = zeroFloats(), g0 = zeroFloats(), r0 = zeroFloats();
    Floats b1 = zeroFloats(), g1 = zeroFloats(), r1 = zeroFloats();
    for (int t = 0; t < taps; ++t) {
        const float* p = scratch + offset[t];
        const Floats w = broadcast(weight[t]);
        b0 = mulAdd(b0, w, loadFloats(p));
        g0 = mulAdd(g0, w, loadFloats(p + kLanes));
        r0 = mulAdd(r0, w, loadFloats(p + 2 * kLanes));
        const float* q = scratch + offset[taps + t];
        const Floats v = broadcast(weight[taps + t]);
        b1 = mulAdd(b1, v, loadFloats(q));
        g1 = mulAdd(g1, v, loadFloats(q + kLanes));
        r1 = mulAdd(r1, v, loadFloats(q + 2 * kLanes));
    }
    sums[0][0] = b0, sums[0][1] = g0, sums[0][2] = r0;
    sums[1][0] = b1, sums[1][1] = g1, sums[1][2] = r1;
}

// kLanes source rows across together, a block of target pixels at a time: the
// block's source pixels are widened at the start of `scratch` with the rows
// side by side, so that one
// vector is one sample of every row, and a target pixel is three vector sums
// (blue, green, red) in single precision, two pixels at a time to keep six in
// flight. Error bound and exactness: as filterDownFast, every unsettled
// sample taken again with exactAcross.
inline void filterAcrossFast(const std::uint8_t* const* sources, const ResampleAxis& axis,
                             const AcrossBlocks& blocks, float* scratch, std::uint8_t* const* targets) {
    const int taps = axis.taps;
    const Floats limit = broadcast(axis.singleLimit);
    for (int x0 = 0, block = 0; x0 < axis.targets; x0 += kAcrossBlock, ++block) {
        const int x1 = x0 + kAcrossBlock < axis.targets ? x0 + kAcrossBlock : axis.targets;
        widenRows(sources, 3 * blocks.lo[block], 3 * (blocks.hi[block] + 1), scratch);

        const int* offset = blocks.offset.data() + static_cast<std::size_t>(x0) * taps;
        const float* weight = axis.weightSingle.data() + static_cast<std::size_t>(x0) * taps;
        int x = x0;
        for (; x + 4 <= x1; x += 4, offset += 4 * taps, weight += 4 * taps) {
            __m128i quarters[4][kQuarters];
            for (int pair = 0; pair < 2; ++pair) {
                Floats sums[2][3];
                sumPixelPair(scratch, offset + 2 * pair * taps, weight + 2 * pair * taps, taps, sums);
                for (int i = 0; i < 2; ++i) {
                    finishPixel(sums[i][0], sums[i][1], sums[i][2], limit, sources, axis, x + 2 * pair + i,
                                quarters[2 * pair + i]);
                }
            }
            storeFourPixelsPerRow(quarters, targets, x);
        }
        for (; x < x1; ++x, offset += taps, weight += taps) {
            Floats b = zeroFloats(), g = zeroFloats(), r = zeroFloats();
            for (int t = 0; t < taps; ++t) {
                const float* p = scratch + offset[t];
                const Floats w = broadcast(weight[t]);
                b = mulAdd(b, w, loadFloats(p));
                g = mulAdd(g, w, loadFloats(p + kLanes));
                r = mulAdd(r, w, loadFloats(p + 2 * kLanes));
            }
            __m128i quarters[kQuarters];
            finishPixel(b, g, r, limit, sources, axis, x, quarters);
            storePixelPerRow(quarters, targets, x);
        }
    }
}
