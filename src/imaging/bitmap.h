#pragma once
// A 24-bit picture in memory, laid out as a top-down Windows DIB: each pixel is
// three bytes blue, green, red; rows are padded to a multiple of four bytes.
// The resampler, the transition effects and the Win32 layer (a DIB section)
// all work on this layout, so a picture passes between them without copies.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ssaver {

// Bytes per row of a 24-bit picture of `width` pixels, padded to four bytes.
constexpr std::ptrdiff_t bitmapStride(int width) {
    return (static_cast<std::ptrdiff_t>(width) * 3 + 3) & ~std::ptrdiff_t{3};
}

// A window onto pixels owned elsewhere (a Bitmap, or a DIB section's bits).
struct BitmapView {
    std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;  // bytes from one row to the next

    std::uint8_t* row(int y) const { return data + y * stride; }
    std::uint8_t* pixel(int x, int y) const { return row(y) + 3 * x; }
    bool empty() const { return width <= 0 || height <= 0; }
};

// An owned picture. Width or height 0 is an empty picture.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height)
        : width_(width), height_(height),
          pixels_(static_cast<std::size_t>(bitmapStride(width)) * static_cast<std::size_t>(height)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    std::ptrdiff_t stride() const { return bitmapStride(width_); }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    std::uint8_t* row(int y) { return pixels_.data() + y * stride(); }
    const std::uint8_t* row(int y) const { return pixels_.data() + y * stride(); }
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }

    BitmapView view() { return {pixels_.data(), width_, height_, stride()}; }

    bool operator==(const Bitmap& other) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace ssaver
