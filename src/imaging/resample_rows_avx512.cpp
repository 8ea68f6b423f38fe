// The row loops with AVX-512, eight doubles to a vector, chosen at run time where the
// processor and the system have it. 64-bit builds only: the 32-bit screen
// saver stays with the flavours its users' systems are known to run.
#include "imaging/resample_rows.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "imaging/resample_axis.h"

namespace ssaver {
namespace {
#include "imaging/resample_rows_simd.h"
}  // namespace

const ResampleRowLoops kAvx512RowLoops = {"avx512", 8, filterAcrossWide, filterDownWide};

}  // namespace ssaver

#endif
