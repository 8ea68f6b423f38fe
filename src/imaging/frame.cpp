#include "imaging/frame.h"

#include <cstring>

namespace ssaver {

namespace {

std::uint32_t pixelAt(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16;
}

}  // namespace

void widenPixels(const std::uint8_t* bgr, std::uint32_t* out, int count) {
    if (count <= 0) return;
    // Every pixel but the last as one 4-byte word, its fourth byte (the next
    // pixel's) masked off: the last would read past the row.
    for (int x = 0; x + 1 < count; ++x, bgr += 3) {
        std::uint32_t word;
        std::memcpy(&word, bgr, 4);
        out[x] = word & 0xFFFFFFu;
    }
    out[count - 1] = pixelAt(bgr);
}

void widenInto(const Bitmap& picture, Frame& out) {
    out.reshape(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) widenPixels(picture.row(y), out.row(y), picture.width());
}

Frame frameOf(const Bitmap& picture) {
    Frame frame;
    widenInto(picture, frame);
    return frame;
}

bool operator==(const Frame& frame, const Bitmap& picture) {
    if (frame.width() != picture.width() || frame.height() != picture.height()) return false;
    for (int y = 0; y < frame.height(); ++y) {
        const std::uint8_t* in = picture.row(y);
        const std::uint32_t* out = frame.row(y);
        for (int x = 0; x < frame.width(); ++x)
            if ((out[x] & 0xFFFFFF) != pixelAt(in + 3 * x)) return false;
    }
    return true;
}

}  // namespace ssaver
