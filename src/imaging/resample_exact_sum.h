#pragma once
// One sample of the rescale as the result is defined: the double sum of its
// taps in index order, rounded to nearest with ties to even and clamped to
// 0..255. The plain row loops are made of these, and the vector flavours call
// them for the samples their single-precision sums cannot settle, so both
// take the very same steps.
//
// Included inside each row-loop file's anonymous namespace, after <cmath>:
// every file is compiled for its own instruction set, and a shared inline
// function could be linked from a file whose instructions this processor lacks.
#include <cmath>
#include <cstdint>

#include "imaging/resample_axis.h"

inline std::uint8_t exactSample(double sum) {
    // nearbyint rounds in the current mode, to nearest with ties to even.
    const double rounded = std::nearbyint(sum);
    return static_cast<std::uint8_t>(rounded < 0.0 ? 0.0 : rounded > 255.0 ? 255.0 : rounded);
}

// Channel c of target pixel x of one row filtered across.
inline std::uint8_t exactAcross(const std::uint8_t* source, const ResampleAxis& axis, int x, int c) {
    const std::size_t first = static_cast<std::size_t>(x) * axis.taps;
    const int* index = axis.index.data() + first;
    const double* weight = axis.weight.data() + first;
    double sum = 0.0;
    for (int t = 0; t < axis.taps; ++t) sum += weight[t] * source[3 * index[t] + c];
    return exactSample(sum);
}

// Sample s of target row i filtered down from its `taps` contributor rows.
inline std::uint8_t exactDown(const std::uint8_t* const* rows, const ResampleAxis& axis, int i, int taps, int s) {
    const double* weight = axis.weight.data() + static_cast<std::size_t>(i) * axis.taps;
    double sum = 0.0;
    for (int t = 0; t < taps; ++t) sum += weight[t] * rows[t][s];
    return exactSample(sum);
}
