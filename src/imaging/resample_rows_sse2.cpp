// The row loops in SSE2, the baseline of every x86 processor this runs on.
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

const ResampleRowLoops kSse2RowLoops = {InstructionSet::kSse2, kLanes, filterAcrossFast, filterDownFast};

}  // namespace ssaver
