#pragma once
// The blend's vector loop, written once over the compiler's vector types: each
// file that includes it compiles it for its own instruction set, with `Bytes`
// the width of that set's vectors. See blend_rows.h for the lanes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "transition/blend_rows.h"

namespace ssaver {

template <int Bytes>
inline void blendRowVector(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                           unsigned weight) {
    typedef std::uint16_t Lanes __attribute__((vector_size(Bytes)));
    constexpr std::size_t kPixels = Bytes / 4;
    const auto wb = static_cast<std::uint16_t>(weight);
    const auto wa = static_cast<std::uint16_t>(256 - weight);
    std::size_t i = 0;
    for (; i + kPixels <= count; i += kPixels) {
        Lanes va, vb;
        std::memcpy(&va, a + i, Bytes);
        std::memcpy(&vb, b + i, Bytes);
        const Lanes even = (va & 0x00FF) * wa + (vb & 0x00FF) * wb + 128;
        const Lanes odd = (va >> 8) * wa + (vb >> 8) * wb + 128;
        const Lanes blended = (even >> 8) | (odd & 0xFF00);
        std::memcpy(out + i, &blended, Bytes);
    }
    blendRowPlain(out + i, a + i, b + i, count - i, weight);
}

}  // namespace ssaver
