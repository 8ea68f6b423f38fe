#include "transition/pixel_rows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ssaver {

void copyRect(const BitmapView& dst, const BitmapView& src, const Rect& r) {
    if (r.empty()) return;
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * 3;
    for (int y = r.top; y < r.bottom; ++y) std::memcpy(dst.pixel(r.left, y), src.pixel(r.left, y), bytes);
}

void copyShifted(const BitmapView& dst, const Rect& r, const BitmapView& src, int dx, int dy) {
    if (r.empty()) return;
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * 3;
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(dst.pixel(r.left, y), src.pixel(r.left - dx, y - dy), bytes);
}

void blendBytes(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b,
                std::size_t count, unsigned weight) {
    const std::uint16_t wb = static_cast<std::uint16_t>(weight);
    const std::uint16_t wa = static_cast<std::uint16_t>(256 - weight);
    // With weights summing to 256 the sum fits 16 bits: 255 * 256 + 128 < 65536.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::uint8_t>(
            static_cast<std::uint16_t>(a[i] * wa + b[i] * wb + 128) >> 8);
}

void blendRect(const BitmapView& dst, const BitmapView& a, const BitmapView& b, const Rect& r,
               unsigned weight) {
    if (r.empty()) return;
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * 3;
    for (int y = r.top; y < r.bottom; ++y)
        blendBytes(dst.pixel(r.left, y), a.pixel(r.left, y), b.pixel(r.left, y), bytes, weight);
}

void blendRectWithRow(const BitmapView& dst, const BitmapView& a, const std::uint8_t* colorRow,
                      const Rect& r, unsigned weight) {
    if (r.empty()) return;
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * 3;
    for (int y = r.top; y < r.bottom; ++y)
        blendBytes(dst.pixel(r.left, y), a.pixel(r.left, y), colorRow, bytes, weight);
}

void fillRectFromRow(const BitmapView& dst, const std::uint8_t* colorRow, const Rect& r) {
    if (r.empty()) return;
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * 3;
    for (int y = r.top; y < r.bottom; ++y) std::memcpy(dst.pixel(r.left, y), colorRow, bytes);
}

void drawScaled(const BitmapView& dst, const Rect& r, const BitmapView& src, int* columns, int rowBegin,
                int rowEnd) {
    const int firstRow = std::max(r.top, rowBegin);
    const int endRow = std::min(r.bottom, rowEnd);
    if (r.empty() || src.empty() || firstRow >= endRow) return;
    const int w = r.width();
    const int h = r.height();
    const std::size_t bytes = static_cast<std::size_t>(w) * 3;
    const bool sameWidth = w == src.width;
    if (!sameWidth) {
        // Pixel centres map to pixel centres: source x = ((2i + 1) * srcW) / (2w).
        const std::int64_t sw = src.width;
        for (int i = 0; i < w; ++i)
            columns[i] = static_cast<int>(((2 * static_cast<std::int64_t>(i) + 1) * sw) / (2 * w)) * 3;
    }
    const std::int64_t sh = src.height;
    int lastSource = -1;
    const std::uint8_t* lastRow = nullptr;
    for (int j = firstRow - r.top; j < endRow - r.top; ++j) {
        const int sy = static_cast<int>(((2 * static_cast<std::int64_t>(j) + 1) * sh) / (2 * h));
        std::uint8_t* out = dst.pixel(r.left, r.top + j);
        if (sy == lastSource) {
            std::memcpy(out, lastRow, bytes);  // enlarging: repeat the row just made
            continue;
        }
        const std::uint8_t* in = src.row(sy);
        if (sameWidth) {
            std::memcpy(out, in, bytes);
        } else {
            // One 4-byte copy per pixel (its extra byte is overwritten by the next
            // pixel) is much cheaper than three byte copies. It may read one byte
            // past a source row, which lies inside the picture but for its last row.
            int i = 0;
            if (sy + 1 < src.height)
                for (; i + 1 < w; ++i) std::memcpy(out + 3 * i, in + columns[i], 4);
            for (; i < w; ++i) {
                const std::uint8_t* p = in + columns[i];
                out[3 * i] = p[0];
                out[3 * i + 1] = p[1];
                out[3 * i + 2] = p[2];
            }
        }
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
