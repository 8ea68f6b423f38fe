#pragma once
// The upright picture the orientation tests start from, and the stored picture
// a camera writes for it under each EXIF orientation: grey, with a red block in
// the top left corner, a green one in the top right and a blue one in the
// bottom left, so every turn and mirror image looks different. Blocks of 16
// pixels (or any multiple) stay whole in a 4:2:0 JPEG.
#include "imaging/bitmap.h"

#include <cstdint>

namespace ssaver::testing {

inline constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kGrey = 0x808080;

inline std::uint32_t rgbAt(const Bitmap& picture, int x, int y) {
    const std::uint8_t* p = picture.row(y) + 3 * x;
    return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

inline void setRgb(Bitmap& picture, int x, int y, std::uint32_t rgb) {
    std::uint8_t* p = picture.row(y) + 3 * x;
    p[0] = rgb & 0xFF;
    p[1] = rgb >> 8 & 0xFF;
    p[2] = rgb >> 16 & 0xFF;
}

inline Bitmap uprightFixture(int width, int height, int block = 16) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t colour = kGrey;
            if (y < block && x < block) colour = kRed;
            if (y < block && x >= width - block) colour = kGreen;
            if (y >= height - block && x < block) colour = kBlue;
            setRgb(picture, x, y, colour);
        }
    return picture;
}

// The stored picture for an upright one, as a camera with the given
// orientation would write it: for each stored pixel, the upright pixel it
// holds (the EXIF definitions, written out from the stored side).
inline Bitmap storedAs(const Bitmap& upright, int orientation) {
    const int w = upright.width(), h = upright.height();
    const bool swap = orientation >= 5;
    Bitmap stored(swap ? h : w, swap ? w : h);
    const int sw = stored.width(), sh = stored.height();
    for (int sy = 0; sy < sh; ++sy)
        for (int sx = 0; sx < sw; ++sx) {
            int ux = sx, uy = sy;
            switch (orientation) {
            case 2: ux = w - 1 - sx; break;
            case 3: ux = w - 1 - sx; uy = h - 1 - sy; break;
            case 4: uy = h - 1 - sy; break;
            case 5: ux = sy; uy = sx; break;
            case 6: ux = sh - 1 - sy; uy = sx; break;
            case 7: ux = sh - 1 - sy; uy = sw - 1 - sx; break;
            case 8: ux = sy; uy = sw - 1 - sx; break;
            }
            setRgb(stored, sx, sy, rgbAt(upright, ux, uy));
        }
    return stored;
}

}  // namespace ssaver::testing
