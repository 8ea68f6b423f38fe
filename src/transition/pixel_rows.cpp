#include "transition/pixel_rows.h"

#include "transition/blend_rows_simd.h"
#include "transition/gather_rows.h"
#include "transition/row_loop_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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

void copyRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) { std::memcpy(dst, src, count * 4); }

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

namespace {

// Makes this thread's streaming stores visible before the frame is handed on.
void finishStores() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

}  // namespace

void copyRect(const FrameView& dst, const FrameView& src, const Rect& r) {
    if (r.empty()) return;
    const std::size_t count = static_cast<std::size_t>(r.width());
    for (int y = r.top; y < r.bottom; ++y) copyRow(dst.row(y) + r.left, src.row(y) + r.left, count);
}

void copyShifted(const FrameView& dst, const Rect& r, const FrameView& src, int dx, int dy) {
    if (r.empty()) return;
    const std::size_t count = static_cast<std::size_t>(r.width());
    for (int y = r.top; y < r.bottom; ++y) copyRow(dst.row(y) + r.left, src.row(y - dy) + (r.left - dx), count);
}

void blendRowPlain(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                   unsigned weight) {
    // Byte by byte in 16-bit lanes (255 * 256 + 128 < 65536).
    auto* o = reinterpret_cast<std::uint8_t*>(out);
    const auto* pa = reinterpret_cast<const std::uint8_t*>(a);
    const auto* pb = reinterpret_cast<const std::uint8_t*>(b);
    const std::uint16_t wb = static_cast<std::uint16_t>(weight);
    const std::uint16_t wa = static_cast<std::uint16_t>(256 - weight);
    for (std::size_t i = 0; i < count * 4; ++i)
        o[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(pa[i] * wa + pb[i] * wb + 128) >> 8);
}

#if defined(__SSE2__)
void blendRowSse2(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                  unsigned weight) {
    blendRowVector<16>(out, a, b, count, weight);
}
#endif

namespace {

// True where the processor and the system both support AVX2.
bool processorRunsAvx2() {
#if defined(__SSE2__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

}  // namespace

std::vector<NamedRowLoop<BlendRow>> availableBlendRows() {
    std::vector<NamedRowLoop<BlendRow>> loops = {{"plain", blendRowPlain}};
#if defined(__SSE2__)
    loops.push_back({"sse2", blendRowSse2});
    if (processorRunsAvx2()) loops.push_back({"avx2", blendRowAvx2});
#endif
    return loops;
}

std::vector<NamedRowLoop<GatherRow>> availableGatherRows() {
    std::vector<NamedRowLoop<GatherRow>> loops = {{"plain", gatherRowPlain}};
#if defined(__SSE2__)
    if (processorRunsAvx2()) loops.push_back({"avx2", gatherRowAvx2});
#endif
    return loops;
}

void blendPixels(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                 unsigned weight) {
    static const BlendRow row = availableBlendRows().back().row;
    row(out, a, b, count, weight);
}

void blendRect(const FrameView& dst, const FrameView& a, const FrameView& b, const Rect& r, unsigned weight) {
    if (r.empty()) return;
    const std::size_t count = static_cast<std::size_t>(r.width());
    for (int y = r.top; y < r.bottom; ++y)
        blendPixels(dst.row(y) + r.left, a.row(y) + r.left, b.row(y) + r.left, count, weight);
}

void blendRectWithRow(const FrameView& dst, const FrameView& a, const std::uint32_t* colorRow, const Rect& r,
                      unsigned weight) {
    if (r.empty()) return;
    const std::size_t count = static_cast<std::size_t>(r.width());
    for (int y = r.top; y < r.bottom; ++y) blendPixels(dst.row(y) + r.left, a.row(y) + r.left, colorRow, count, weight);
}

void fillRectFromRow(const FrameView& dst, const std::uint32_t* colorRow, const Rect& r) {
    if (r.empty()) return;
    const std::size_t count = static_cast<std::size_t>(r.width());
    for (int y = r.top; y < r.bottom; ++y) copyRow(dst.row(y) + r.left, colorRow, count);
}

void drawScaled(const FrameView& dst, const Rect& r, const FrameView& src, int* columns, int rowBegin, int rowEnd) {
    const int firstRow = std::max(r.top, rowBegin);
    const int endRow = std::min(r.bottom, rowEnd);
    if (r.empty() || src.empty() || firstRow >= endRow) return;
    const int w = r.width();
    const int h = r.height();
    const bool sameWidth = w == src.width;
    if (!sameWidth) {
        // Pixel centres map to pixel centres: source x = ((2i + 1) * srcW) / (2w),
        // stepped along as a quotient and remainder rather than divided for
        // every column of every step.
        const std::int64_t divisor = 2 * static_cast<std::int64_t>(w);
        const std::int64_t stride = 2 * static_cast<std::int64_t>(src.width);
        const std::int64_t strideQuotient = stride / divisor, strideRemainder = stride % divisor;
        std::int64_t quotient = src.width / divisor, remainder = src.width % divisor;
        for (int i = 0; i < w; ++i) {
            columns[i] = static_cast<int>(quotient);
            quotient += strideQuotient;
            remainder += strideRemainder;
            if (remainder >= divisor) {
                remainder -= divisor;
                ++quotient;
            }
        }
    }
    static const GatherRow gather = availableGatherRows().back().row;
    const std::int64_t sh = src.height;
    int lastSource = -1;
    const std::uint32_t* lastRow = nullptr;
    for (int j = firstRow - r.top; j < endRow - r.top; ++j) {
        const int sy = static_cast<int>(((2 * static_cast<std::int64_t>(j) + 1) * sh) / (2 * h));
        std::uint32_t* out = dst.row(r.top + j) + r.left;
        if (sy == lastSource) {
            copyRow(out, lastRow, static_cast<std::size_t>(w));  // enlarging: repeat the row just made
            continue;
        }
        const std::uint32_t* in = src.row(sy);
        if (sameWidth)
            copyRow(out, in, static_cast<std::size_t>(w));
        else
            gather(out, in, src.width, columns, static_cast<std::size_t>(w));
        lastSource = sy;
        lastRow = out;
    }
    finishStores();
}

unsigned blendWeight(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 256;
    return static_cast<unsigned>(std::lround(t * 256.0));
}

}  // namespace ssaver
