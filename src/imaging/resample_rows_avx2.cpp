// The row loops in AVX2, chosen at run time where the processor has it.
#include "imaging/resample_rows.h"

#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "imaging/resample_axis.h"

namespace ssaver {
namespace {
#include "imaging/resample_rows_simd.h"
}  // namespace

const ResampleRowLoops kAvx2RowLoops = {InstructionSet::kAvx2, kLanes, filterAcrossFast, filterDownFast};

}  // namespace ssaver
