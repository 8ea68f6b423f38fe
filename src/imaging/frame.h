#pragma once
// A 32-bit picture as the screen takes it: each pixel one 32-bit word with blue
// in its low byte, then green and red, and a top byte that is always zero (the
// layout of a 32-bit DIB, BGRX); rows run top-down without padding.
//
// What reaches the screen is composed in this layout, because a blit from it is
// a plain copy where one from 24 bits converts every pixel of every frame.
// Pictures on disk and out of the resampler stay 24-bit (imaging/bitmap.h) and
// are converted once, by frameOf, when they are loaded.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/bitmap.h"

namespace ssaver {

// The pixel word of a colour given as a Windows COLORREF (0x00BBGGRR).
constexpr std::uint32_t pixelOfColorRef(std::uint32_t colorRef) {
    return (colorRef & 0xFF) << 16 | (colorRef & 0xFF00) | (colorRef >> 16 & 0xFF);
}

// A window onto 32-bit pixels owned elsewhere (a Frame, or a DIB section's bits).
struct FrameView {
    std::uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;  // pixels from one row to the next

    std::uint32_t* row(int y) const { return data + y * stride; }
    // The bytes of one pixel: blue, green, red, then the unused one.
    std::uint8_t* pixel(int x, int y) const { return reinterpret_cast<std::uint8_t*>(row(y) + x); }
    bool empty() const { return width <= 0 || height <= 0; }
};

// An owned 32-bit picture, every pixel zero (black) when made. Width or height 0
// is an empty picture.
class Frame {
public:
    Frame() = default;
    Frame(int width, int height)
        : width_(width), height_(height),
          pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_; }
    const std::uint32_t* row(int y) const { return pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_; }
    std::uint32_t* data() { return pixels_.data(); }
    const std::uint32_t* data() const { return pixels_.data(); }

    FrameView view() { return {pixels_.data(), width_, height_, width_}; }

    // Makes this a width x height picture whose pixels are any values, keeping
    // its memory when that holds enough: fresh memory costs a page fault a page,
    // which for a screen-sized frame is more than filling it.
    void reshape(int width, int height) {
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if (count > pixels_.capacity()) pixels_ = std::vector<std::uint32_t>();
        pixels_.resize(count);
        width_ = width;
        height_ = height;
    }

    bool operator==(const Frame& other) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// The picture converted to 32 bits (the unused byte zero).
Frame frameOf(const Bitmap& picture);
// The same into `out`, keeping its memory when that holds enough (Frame::reshape).
void widenInto(const Bitmap& picture, Frame& out);

// Widens `count` 24-bit pixels (blue, green, red) to 32-bit words.
void widenPixels(const std::uint8_t* bgr, std::uint32_t* out, int count);

// True when both are the same size and every pixel has the same colour.
bool operator==(const Frame& frame, const Bitmap& picture);

}  // namespace ssaver
