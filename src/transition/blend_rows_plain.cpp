/*
 * Mixes two pixel rows, b's share being weight / 256 and a's the rest; blendRowVector also
 * finishes its leftover pixels here.
 */
#include "transition/blend_rows.h"

namespace ssaver {

void blendRowPlain(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                   unsigned weight) {
    // Byte by byte in 16-bit lanes (255 * 256 + 128 < 65536).
    auto* o = reinterpret_cast<std::uint8_t*>(out);
    const auto* pa = reinterpret_cast<const std::uint8_t*>(a);
    const auto* pb = reinterpret_cast<const std::uint8_t*>(b);
    const std::uint16_t wb = static_cast<std::uint16_t>(weight);
    // The two weights add up to 256, so weight 0 returns a unchanged: (200 * 256 + 128) >> 8 is
    // 200.
    const std::uint16_t wa = static_cast<std::uint16_t>(256 - weight);
    for (std::size_t i = 0; i < count * 4; ++i)
        o[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(pa[i] * wa + pb[i] * wb + 128) >> 8);
}

}  // namespace ssaver
