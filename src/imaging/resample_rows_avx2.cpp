// The row loops in AVX2, chosen at run time where the processor has it.
#include "imaging/resample_rows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "imaging/resample_axis.h"

namespace ssaver {
namespace {
#include "imaging/resample_rows_simd.h"
}  // namespace

const ResampleRowLoops kAvx2RowLoops = {"avx2", kLanes, filterAcrossFast, filterDownFast};

}  // namespace ssaver

#endif
