#pragma once
// The row loops of the B-spline rescale in one flavour per instruction set.
// Every flavour gives the plain loops' bytes: the plain loops take each
// sample's sum in double, tap by tap in index order; the vector flavours sum
// in single precision, which rounds to the same byte except within a proven
// distance of a half (see singleSumLimit), and take the double sum again for
// the few samples that land there.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/processor_features.h"
#include "imaging/bitmap.h"
#include "imaging/resample_axis.h"

namespace ssaver {

class HelperThread;

// A work row may be read, and written, this many bytes past its last sample.
constexpr std::ptrdiff_t kWorkRowSlack = 64;

// The most rows that a flavour filters across in one call.
constexpr int kMaxAcrossRows = 16;

// Target pixels that the vector flavours filter across per block: a block's
// source pixels, widened to floats, stay in the first-level cache while its
// taps read them.
constexpr int kAcrossBlock = 64;

// The pass across in blocks of kAcrossBlock target pixels, as the vector
// flavours walk it, made once per rescale for a number of rows filtered together.
struct AcrossBlocks {
    // Per block: the lowest and highest source pixel its taps read.
    std::vector<int> lo, hi;
    // Per tap, in the order of ResampleAxis::index: where its source pixel's
    // widened samples start in the block's scratch, in floats.
    std::vector<int> offset;
    // Floats of scratch that the widest block fills.
    std::size_t scratchFloats = 0;
};

AcrossBlocks makeAcrossBlocks(const ResampleAxis& across, int acrossRows);

struct ResampleRowLoops {
    InstructionSet set;  // the flavour is compiled for it, and runs where the processor has it
    const char* name() const { return instructionSetName(set); }

    // Rows filtered across in one call: their samples share vectors.
    int acrossRows;

    // Filters acrossRows rows across, sources[r] into axis.targets pixels at
    // targets[r] (a work row: the bytes after its last pixel may be
    // overwritten). Source rows may repeat; target rows must not. `blocks` is
    // makeAcrossBlocks(axis, acrossRows); `scratch` holds at least its
    // scratchFloats floats and is best aligned to 64 bytes.
    void (*filterAcross)(const std::uint8_t* const* sources, const ResampleAxis& axis,
                         const AcrossBlocks& blocks, float* scratch, std::uint8_t* const* targets);

    // Writes `bytes` samples of target row i of `axis`: sample s is the sum over
    // taps t < `taps` of weight[i * axis.taps + t] * rows[t][s]. Each row must
    // allow reading kWorkRowSlack bytes past `bytes`.
    void (*filterDown)(const std::uint8_t* const* rows, const ResampleAxis& axis, int i, int taps,
                       int bytes, std::uint8_t* target);
};

// Plain C++, for any machine.
extern const ResampleRowLoops kPlainRowLoops;
extern const ResampleRowLoops kSse2RowLoops;
extern const ResampleRowLoops kAvx2RowLoops;
#if defined(__x86_64__)
// 64-bit builds only: the 32-bit screen saver stays with the flavours its
// users' systems are known to run.
extern const ResampleRowLoops kAvx512RowLoops;
#endif

// Every flavour this processor runs, the plain one first and the widest, which
// resampleBSpline uses, last (base/processor_features.h).
std::vector<const ResampleRowLoops*> availableRowLoops();

// resampleBSpline with a chosen flavour, so that each can be checked on its own.
void resampleBSplineWith(const ResampleRowLoops& loops, const BitmapView& source,
                         const BitmapView& target, HelperThread* helper = nullptr);

}  // namespace ssaver
