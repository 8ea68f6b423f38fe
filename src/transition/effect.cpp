/*
 * Sizes an effect's working buffers for a new area and gives them their starting contents.
 */
#include "transition/effect.h"

#include <algorithm>

namespace ssaver {

void EffectScratch::reset(int areaWidth, int areaHeight, std::uint32_t seedValue,
                          std::uint32_t colorRef) {
    width = areaWidth;
    height = areaHeight;
    seed = seedValue;
    background = colorRef;
    const std::size_t longest = static_cast<std::size_t>(std::max(areaWidth, areaHeight)) + 1;
    colorRow.assign(longest, 0);
    for (int band = 0; band < kBands; ++band) {
        columns[band].assign(longest + 4, 0);
        workRow[band].assign(longest, 0);
    }
    // The map and the cell data are left as they were, so a prepare that uses them must set them
    // itself.
    ranks.clear();
    setColorRow(colorRef);
}

void EffectScratch::setColorRow(std::uint32_t colorRef) {
    std::fill(colorRow.begin(), colorRow.end(), pixelOfColorRef(colorRef));
}

}  // namespace ssaver
