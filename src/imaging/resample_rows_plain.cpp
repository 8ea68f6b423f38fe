// The plain flavour of the row loops: one sample at a time, in double, as
// the result is defined. The reference every other flavour is held to.
#include <cmath>
#include <cstdint>

#include "imaging/resample_rows.h"

namespace ssaver {

namespace {
#include "imaging/resample_exact_sum.h"

void filterAcrossPlain(const std::uint8_t* const* sources, const ResampleAxis& axis, const AcrossBlocks&, float*,
                       std::uint8_t* const* targets) {
    for (int x = 0; x < axis.targets; ++x) {
        for (int c = 0; c < 3; ++c) targets[0][3 * x + c] = exactAcross(sources[0], axis, x, c);
    }
}

void filterDownPlain(const std::uint8_t* const* rows, const ResampleAxis& axis, int i, int taps,
                     int bytes, std::uint8_t* target) {
    for (int s = 0; s < bytes; ++s) target[s] = exactDown(rows, axis, i, taps, s);
}

}  // namespace

const ResampleRowLoops kPlainRowLoops = {InstructionSet::kPlain, 1, filterAcrossPlain, filterDownPlain};

}  // namespace ssaver
