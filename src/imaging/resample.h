#pragma once
// Rescales a 24-bit picture into a target of any size with the cubic B-spline
// of support 2 (a separable filter: across every row, then down every column).
#include "imaging/bitmap.h"

namespace ssaver {

class HelperThread;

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

}  // namespace ssaver
