// Compiled for AVX2 in every build; called only where the processor runs it.
#include "transition/blend_rows_simd.h"

namespace ssaver {

void blendRowAvx2(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                  unsigned weight) {
    blendRowVector<32>(out, a, b, count, weight);
}

}  // namespace ssaver
