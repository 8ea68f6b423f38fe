// Compiled for AVX2 in every build; called only where the processor runs it.
#include <immintrin.h>

#include <algorithm>

#include "transition/gather_rows.h"

namespace ssaver {

namespace {

// Lanes of `a` where bit `Bit` of `local` is clear, of `b` where it is set.
template <int Bit>
__m256i selectByBit(__m256i a, __m256i b, __m256i local) {
    const __m256 mask = _mm256_castsi256_ps(_mm256_slli_epi32(local, 31 - Bit));
    return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), mask));
}

// The eight pixels src[c[0..7]], which lie within one window of 8 * Loads
// source pixels, picked from that many vector loads. The window starts at the
// block's first column, moved back where it would run past the row's end, so
// srcWidth is at least 8 * Loads.
template <int Loads>
__m256i pickFromWindow(const std::uint32_t* src, int srcWidth, const int* c) {
    const int window = std::min(c[0], srcWidth - 8 * Loads);
    const __m256i local = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(c)),
                                           _mm256_set1_epi32(window));
    const auto part = [&](int k) {
        return _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + window + 8 * k)),
                                           local);
    };
    const __m256i low = selectByBit<3>(part(0), part(1), local);
    if (Loads == 2) return low;
    return selectByBit<4>(low, selectByBit<3>(part(2), part(3), local), local);
}

}  // namespace

void gatherRowAvx2(std::uint32_t* dst, const std::uint32_t* src, int srcWidth, const int* columns,
                   std::size_t count) {
    std::size_t i = 0;
    if (srcWidth >= 32) {
        const bool stream = count >= kStreamPixels;
        if (stream) {
            // Up to the first 32-byte boundary, where streamed vectors must start.
            const std::size_t head = std::min(count, ((32 - (reinterpret_cast<std::uintptr_t>(dst) & 31)) & 31) / 4);
            for (; i < head; ++i) dst[i] = src[columns[i]];
        }
        for (; i + 8 <= count; i += 8) {
            const int* c = columns + i;
            const int span = c[7] - c[0];
            __m256i picked;
            if (span < 16)
                picked = pickFromWindow<2>(src, srcWidth, c);
            else if (span < 32)
                picked = pickFromWindow<4>(src, srcWidth, c);
            else {
                const auto at = [&](int k) { return static_cast<int>(src[c[k]]); };
                picked = _mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
            }
            if (stream)
                _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + i), picked);
            else
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), picked);
        }
    }
    gatherRowPlain(dst + i, src, srcWidth, columns + i, count - i);
}

}  // namespace ssaver
