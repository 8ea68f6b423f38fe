#include "imaging/frame.h"

namespace ssaver {

namespace {

std::uint32_t pixelAt(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16;
}

}  // namespace

Frame frameOf(const Bitmap& picture) {
    Frame frame(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* in = picture.row(y);
        std::uint32_t* out = frame.row(y);
        for (int x = 0; x < picture.width(); ++x) out[x] = pixelAt(in + 3 * x);
    }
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
