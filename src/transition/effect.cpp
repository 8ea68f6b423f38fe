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
    colorRow.assign(longest * 3, 0);
    for (int band = 0; band < kBands; ++band) {
        columns[band].assign(longest + 4, 0);
        workRow[band].assign(longest * 3, 0);
    }
    ranks.clear();
    setColorRow(colorRef);
}

void EffectScratch::setColorRow(std::uint32_t colorRef) {
    const std::uint8_t red = colorRef & 0xFF;
    const std::uint8_t green = (colorRef >> 8) & 0xFF;
    const std::uint8_t blue = (colorRef >> 16) & 0xFF;
    for (std::size_t i = 0; i + 2 < colorRow.size(); i += 3) {
        colorRow[i] = blue;
        colorRow[i + 1] = green;
        colorRow[i + 2] = red;
    }
}

}  // namespace ssaver
