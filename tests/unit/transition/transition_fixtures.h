#pragma once
// Pictures for transition tests, and the target image worked out independently
// of the component: colour, then background and picture centred by plain loops.
#include <cstdint>
#include <cstring>

#include "imaging/bitmap.h"
#include "imaging/frame.h"

namespace ssaver::testing {

// A picture whose every pixel differs from its neighbours and from other seeds.
inline Bitmap patternPicture(int width, int height, int seed) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = b.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(x * 7 + y * 3 + seed * 50);
            p[1] = static_cast<std::uint8_t>(x * 2 + y * 11 + seed * 90);
            p[2] = static_cast<std::uint8_t>((x ^ y) * 5 + seed * 30);
        }
    return b;
}

inline void placeCentred(Bitmap& area, const Bitmap& picture) {
    const int left = (area.width() - picture.width()) / 2;
    const int top = (area.height() - picture.height()) / 2;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int ax = left + x;
            const int ay = top + y;
            if (ax < 0 || ay < 0 || ax >= area.width() || ay >= area.height()) continue;
            std::memcpy(area.row(ay) + 3 * ax, picture.row(y) + 3 * x, 3);
        }
}

inline Bitmap expectedImage(int width, int height, std::uint32_t colorRef, const Bitmap& background,
                            const Bitmap& picture) {
    Bitmap out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = out.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(colorRef >> 16);
            p[1] = static_cast<std::uint8_t>(colorRef >> 8);
            p[2] = static_cast<std::uint8_t>(colorRef);
        }
    placeCentred(out, background);
    placeCentred(out, picture);
    return out;
}

// True when the view's pixels show the bitmap's colours, and their unused byte is zero.
inline bool samePixels(const FrameView& view, const Bitmap& bitmap) {
    if (view.width != bitmap.width() || view.height != bitmap.height()) return false;
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x)
            if (std::memcmp(view.pixel(x, y), bitmap.row(y) + 3 * x, 3) != 0 || view.pixel(x, y)[3] != 0)
                return false;
    return true;
}

inline Frame patternFrame(int width, int height, int seed) { return frameOf(patternPicture(width, height, seed)); }

// FNV-1a over the blue, green and red bytes of every pixel, row by row, going on
// from `digest`: it sees neither row padding nor a fourth byte per pixel.
inline std::uint64_t colourDigest(const FrameView& view, std::uint64_t digest) {
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) {
            const std::uint8_t* p = view.pixel(x, y);
            for (int c = 0; c < 3; ++c) digest = (digest ^ p[c]) * 1099511628211ull;
        }
    return digest;
}

inline Frame copyOf(const FrameView& view) {
    Frame out(view.width, view.height);
    for (int y = 0; y < view.height; ++y)
        std::memcpy(out.row(y), view.row(y), static_cast<std::size_t>(view.width) * 4);
    return out;
}

}  // namespace ssaver::testing
