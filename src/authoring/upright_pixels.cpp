/*
 * Builds the upright bitmap by walking its own pixels and fetching each from the stored one, so
 * every target pixel is written exactly once.
 */
#include "authoring/upright_pixels.h"

#include <cstring>

namespace ssaver {

bool orientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

Bitmap uprightPixels(const Bitmap& stored, int orientation) {
    if (orientation < 2 || orientation > 8) return stored;
    const int sw = stored.width(), sh = stored.height();
    const bool swap = orientationSwapsSides(orientation);
    Bitmap upright(swap ? sh : sw, swap ? sw : sh);
    // For each upright pixel, the stored pixel it comes from.
    for (int uy = 0; uy < upright.height(); ++uy) {
        std::uint8_t* out = upright.row(uy);
        for (int ux = 0; ux < upright.width(); ++ux, out += 3) {
            int sx = ux, sy = uy;
            // With orientation 6 a stored 4 x 3 picture becomes 3 x 4, and upright pixel (0, 0)
            // comes from stored (0, 2), the bottom left corner. Orientations 5 to 8 read sx from
            // uy, which the swapped sides keep in range.
            switch (orientation) {
            case 2: sx = sw - 1 - ux; break;
            case 3: sx = sw - 1 - ux; sy = sh - 1 - uy; break;
            case 4: sy = sh - 1 - uy; break;
            case 5: sx = uy; sy = ux; break;
            case 6: sx = uy; sy = sh - 1 - ux; break;
            case 7: sx = sw - 1 - uy; sy = sh - 1 - ux; break;
            case 8: sx = sw - 1 - uy; sy = ux; break;
            }
            std::memcpy(out, stored.row(sy) + 3 * sx, 3);
        }
    }
    return upright;
}

}  // namespace ssaver
