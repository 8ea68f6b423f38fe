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

void blendPixels(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                 unsigned weight) {
    // Byte by byte, in 16-bit lanes (255 * 256 + 128 < 65536): the compiler turns
    // this into 16-bit vector multiplies, which every x86 vector unit has.
    auto* o = reinterpret_cast<std::uint8_t*>(out);
    const auto* pa = reinterpret_cast<const std::uint8_t*>(a);
    const auto* pb = reinterpret_cast<const std::uint8_t*>(b);
    const std::uint16_t wb = static_cast<std::uint16_t>(weight);
    const std::uint16_t wa = static_cast<std::uint16_t>(256 - weight);
    for (std::size_t i = 0; i < count * 4; ++i)
        o[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(pa[i] * wa + pb[i] * wb + 128) >> 8);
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
