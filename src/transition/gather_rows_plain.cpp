#include "transition/gather_rows.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ssaver {

namespace {

#if defined(__SSE2__)
// Pixels of dst before its first 16-byte boundary (at most 3).
std::size_t headOf(const std::uint32_t* dst, std::size_t count) {
    const std::size_t misaligned = (reinterpret_cast<std::uintptr_t>(dst) & 15) / 4;
    return std::min(count, misaligned ? 4 - misaligned : 0);
}
#endif

}  // namespace

// Plain copies and blends measured faster with ordinary stores: they keep the
// frame in the large shared cache for the blit that follows. A gather one pixel
// at a time writes a line in many small pieces, though, and an ordinary store
// first reads each line it writes, so long gathered rows are streamed.
void gatherRowPlain(std::uint32_t* dst, const std::uint32_t* src, int /*srcWidth*/, const int* columns,
                    std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    if (count >= kStreamPixels && (reinterpret_cast<std::uintptr_t>(dst) & 3) == 0) {
        for (const std::size_t head = headOf(dst, count); i < head; ++i) dst[i] = src[columns[i]];
        for (; i + 4 <= count; i += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i),
                             _mm_setr_epi32(static_cast<int>(src[columns[i]]), static_cast<int>(src[columns[i + 1]]),
                                            static_cast<int>(src[columns[i + 2]]), static_cast<int>(src[columns[i + 3]])));
    }
#endif
    for (; i < count; ++i) dst[i] = src[columns[i]];
}

}  // namespace ssaver
