#include "transition/pixel_rows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ssaver {

void copyRect(const FrameView& dst, const FrameView& src, const Rect& r) {
    if (r.empty()) return;
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * 4;
    for (int y = r.top; y < r.bottom; ++y) std::memcpy(dst.row(y) + r.left, src.row(y) + r.left, bytes);
}

void copyShifted(const FrameView& dst, const Rect& r, const FrameView& src, int dx, int dy) {
    if (r.empty()) return;
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * 4;
    for (int y = r.top; y < r.bottom; ++y) std::memcpy(dst.row(y) + r.left, src.row(y - dy) + (r.left - dx), bytes);
}

void blendPixels(std::uint32_t* __restrict out, const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                 unsigned weight) {
    // Blue and red share one word, green and the unused byte another: each lane
    // is 16 bits wide and 255 * 256 + 128 < 65536, so no lane carries into the
    // next and the result is that of the byte formula. The compiler vectorises it.
    const std::uint32_t wb = weight;
    const std::uint32_t wa = 256 - weight;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t pa = a[i];
        const std::uint32_t pb = b[i];
        const std::uint32_t even = ((pa & 0x00FF00FF) * wa + (pb & 0x00FF00FF) * wb + 0x00800080) >> 8 & 0x00FF00FF;
        const std::uint32_t odd = ((pa >> 8 & 0x00FF00FF) * wa + (pb >> 8 & 0x00FF00FF) * wb + 0x00800080) & 0xFF00FF00;
        out[i] = even | odd;
    }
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
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * 4;
    for (int y = r.top; y < r.bottom; ++y) std::memcpy(dst.row(y) + r.left, colorRow, bytes);
}

void drawScaled(const FrameView& dst, const Rect& r, const FrameView& src, int* columns, int rowBegin, int rowEnd) {
    const int firstRow = std::max(r.top, rowBegin);
    const int endRow = std::min(r.bottom, rowEnd);
    if (r.empty() || src.empty() || firstRow >= endRow) return;
    const int w = r.width();
    const int h = r.height();
    const std::size_t bytes = static_cast<std::size_t>(w) * 4;
    const bool sameWidth = w == src.width;
    if (!sameWidth) {
        // Pixel centres map to pixel centres: source x = ((2i + 1) * srcW) / (2w).
        const std::int64_t sw = src.width;
        for (int i = 0; i < w; ++i) columns[i] = static_cast<int>(((2 * static_cast<std::int64_t>(i) + 1) * sw) / (2 * w));
    }
    const std::int64_t sh = src.height;
    int lastSource = -1;
    const std::uint32_t* lastRow = nullptr;
    for (int j = firstRow - r.top; j < endRow - r.top; ++j) {
        const int sy = static_cast<int>(((2 * static_cast<std::int64_t>(j) + 1) * sh) / (2 * h));
        std::uint32_t* out = dst.row(r.top + j) + r.left;
        if (sy == lastSource) {
            std::memcpy(out, lastRow, bytes);  // enlarging: repeat the row just made
            continue;
        }
        const std::uint32_t* in = src.row(sy);
        if (sameWidth)
            std::memcpy(out, in, bytes);
        else
            for (int i = 0; i < w; ++i) out[i] = in[columns[i]];
        lastSource = sy;
        lastRow = out;
    }
}

unsigned blendWeight(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 256;
    return static_cast<unsigned>(std::lround(t * 256.0));
}

}  // namespace ssaver
