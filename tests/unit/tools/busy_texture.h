#pragma once
// A picture with detail in every 8x8 block, the same on every run: any second
// compression or coarser quantisation of it visibly changes its pixels.
#include "imaging/bitmap.h"

#include <cstdint>

namespace ssaver::testing {

inline Bitmap busyTexture(int width, int height) {
    Bitmap picture(width, height);
    unsigned seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < 3 * width; ++i) {
            seed = seed * 1103515245 + 12345;
            picture.row(y)[i] = static_cast<std::uint8_t>((i * 7 + y * 5) % 200 + (seed >> 16) % 56);
        }
    return picture;
}

}  // namespace ssaver::testing
