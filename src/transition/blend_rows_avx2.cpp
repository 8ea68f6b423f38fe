// Compiled with AVX2 enabled; called only where the processor has it.
#include "transition/blend_rows.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace ssaver {

void blendRowAvx2(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                  unsigned weight) {
    const __m256i wb = _mm256_set1_epi16(static_cast<short>(weight));
    const __m256i wa = _mm256_set1_epi16(static_cast<short>(256 - weight));
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i low = _mm256_set1_epi16(0x00FF);
    const __m256i high = _mm256_set1_epi16(static_cast<short>(0xFF00));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        const __m256i even = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(va, low), wa),
                                                               _mm256_mullo_epi16(_mm256_and_si256(vb, low), wb)),
                                              half);
        const __m256i odd = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(va, 8), wa),
                                                              _mm256_mullo_epi16(_mm256_srli_epi16(vb, 8), wb)),
                                             half);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_or_si256(_mm256_srli_epi16(even, 8), _mm256_and_si256(odd, high)));
    }
    blendRowPlain(out + i, a + i, b + i, count - i, weight);
}

}  // namespace ssaver
#endif
