// The row loops with AVX-512, sixteen floats to a vector, chosen at run time where the
// processor and the system have it. 64-bit builds only, as resample_rows.h
// declares it.
#include "imaging/resample_rows.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "imaging/resample_axis.h"

// GCC 12 takes the placeholder operand inside its own AVX-512 conversion
// intrinsics for an uninitialised value (fixed in GCC 13).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace ssaver {
namespace {
#include "imaging/resample_rows_simd.h"
}  // namespace

const ResampleRowLoops kAvx512RowLoops = {InstructionSet::kAvx512, kLanes, filterAcrossFast, filterDownFast};

}  // namespace ssaver

#endif
