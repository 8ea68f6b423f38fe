// Compiled for SSE2, the baseline of every build.
#include "transition/blend_rows_simd.h"

namespace ssaver {

void blendRowSse2(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                  unsigned weight) {
    blendRowVector<16>(out, a, b, count, weight);
}

}  // namespace ssaver
