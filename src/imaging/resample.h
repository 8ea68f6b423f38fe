#pragma once
// Rescales a 24-bit picture into a target of any size with the cubic B-spline
// of support 2 (a separable filter: across every row, then down every column).
#include "imaging/bitmap.h"

#include <cstdint>
#include <memory>

namespace ssaver {

class HelperThread;
struct ResampleRowLoops;

// Fills every pixel of `target` (already sized) with `source` rescaled to the
// target's width and height; the aspect ratio follows the target. The two
// views must not overlap. Raises AppError("Source bitmap too small") when the
// source has no pixels; an empty target is left as it is.
//
// The result is exact, not approximate: each sample is the weighted sum of its
// contributors in double precision, taken in ascending source order, rounded
// to nearest with ties to even and clamped to 0..255, and the pass across
// rounds to 8 bits before the pass down, as a 24-bit work picture would. The
// contributors are described in imaging/resample_axis.h. The vector row loops
// get there faster, in single precision with the rare undecided samples summed
// again in double (imaging/resample_rows_simd.h); the bytes are the same.
//
// The caller decides how the work is split: given a running `helper`, a large
// picture's target rows are filtered in two halves, one on the helper and one on
// the calling thread; without one (or for a small picture) the calling thread
// does all. The output does not depend on that.
void resampleBSpline(const BitmapView& source, const BitmapView& target, HelperThread* helper = nullptr);

// The same rescale with the source handed over row by row, top to bottom, as a
// decoder makes it: each row is filtered across as it comes and each target row
// is filtered down as soon as the rows it reaches are in, so only the few work
// rows that one target row spans are held, never the source. The bytes are
// resampleBSpline's. All memory is taken when it is made; taking rows cannot fail.
class RowResampler {
public:
    // Raises AppError("Source bitmap too small") for a source without pixels.
    // `target` must outlive the resampler; an empty one is left as it is.
    RowResampler(int sourceWidth, int sourceHeight, const BitmapView& target);
    RowResampler(const ResampleRowLoops& loops, int sourceWidth, int sourceHeight, const BitmapView& target);
    ~RowResampler();
    RowResampler(const RowResampler&) = delete;
    RowResampler& operator=(const RowResampler&) = delete;

    // The next `count` source rows of 3 * sourceWidth bytes each. They need
    // stay valid only for the call.
    void takeRows(const std::uint8_t* const* rows, int count) noexcept;

    // Once every source row is in: the target is complete.
    void finish() noexcept;

    // The axes of one rescale, and a band of target rows made from them (in
    // resample.cpp, where the whole-picture rescale runs two bands at once).
    struct Plan;
    class Band;

private:
    std::unique_ptr<Plan> plan_;
    std::unique_ptr<Band> band_;
    int received_ = 0;  // source rows taken so far
};

}  // namespace ssaver
