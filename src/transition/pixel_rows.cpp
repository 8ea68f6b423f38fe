/*
 * Copies, blends and scales 32-bit pixel rectangles row by row, asking each view for its own row
 * pointers so that strides may differ. Empty rectangles return early; nothing else is checked
 * against the views' bounds, so callers pass rectangles that fit. Blends go through blendPixels
 * and width-changing scales through a gather loop, each picked once from a list of row loops and
 * then kept.
 */
#include "transition/pixel_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "transition/row_loop_choice.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ssaver {

namespace {

// Four bytes a pixel; memcpy requires that the two rows do not overlap.
void copyRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) { std::memcpy(dst, src, count * 4); }

// Makes this thread's streaming stores visible before the frame is handed on.
void finishStores() {
#if defined(__SSE2__)
    // Streaming stores are weakly ordered: without the fence another thread could see a later
    // "done" signal before the pixels.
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

void blendPixels(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                 unsigned weight) {
    // Looked up on the first call only; the list must not be empty, since back() needs an element.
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
    // The colour row is read from its start whatever r.left is, which works because its pixels are
    // all alike.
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
        // Starts at srcW / (2w), the value for i = 0. Both remainders stay below the divisor, so
        // one subtraction per column is enough. Scaling 5 pixels to 3: divisor 6, start 0 rest 5,
        // stride 1 rest 4, giving columns 0, 2, 4.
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
        // j counts from r.top, not from the band's first row, so separately drawn bands pick the
        // same source rows as one full pass. Doubling 4 rows to 8 gives 0, 0, 1, 1 and so on.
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
    // Rounds to nearest: 0.5 gives 128, and t just below 1 can already give 256.
    return static_cast<unsigned>(std::lround(t * 256.0));
}

}  // namespace ssaver
