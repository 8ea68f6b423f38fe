// Compiled with AVX2 enabled; called only where the processor has it.
#include "transition/blend_rows_simd.h"

namespace ssaver {

#if defined(__AVX2__)
void blendRowAvx2(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                  unsigned weight) {
    blendRowVector<32>(out, a, b, count, weight);
}
#endif

}  // namespace ssaver
