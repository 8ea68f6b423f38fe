#pragma once
// The contributors of one axis of a B-spline rescale: for every target index,
// the source indices that feed it and their weights, in the order the sum
// must take them. Built once per axis and shared by every row of a pass.
#include <vector>

namespace ssaver {

// The cubic B-spline of support 2: |t|^3/2 - t^2 + 2/3 below 1,
// (2 - |t|)^3 / 6 below 2, and 0 beyond.
double bsplineKernel(double t);

struct ResampleAxis {
    int targets = 0;
    // Every target has the same number of taps: target i owns entries
    // [i * taps, (i + 1) * taps) of index and weight. Its contributors come
    // first; the rest is padding with weight 0 that repeats the last index.
    // Padding changes no sum (every partial sum is +0 or more, and x + 0 == x),
    // so the row loops may run all taps of a target without a test.
    int taps = 0;
    std::vector<int> index;  // source index, always within [0, sourceSize)
    std::vector<double> weight;

    // The weights rounded to single precision, for the row loops' fast sums,
    // and how far from the nearest integer such a sum may lie and still round
    // to the same byte as the double sum: see singleSumLimit.
    std::vector<float> weightSingle;
    float singleLimit = 0.0f;

    // Contributors of target i, without the padding.
    int contributors(int i) const;
};

// Contributors for rescaling `sourceSize` samples to `targetSize` (both >= 1).
//
// Scale is (target - 1) / (source - 1), or target / source for a source of 1;
// the centre of target i is i / scale. Enlarging takes j over
// [floor(c - 2), ceil(c + 2)] with weight k(c - j); shrinking widens the
// support to 2 / scale and weighs k((c - j) * scale) * scale. An index outside
// the source is mirrored once (j < 0 gives -j, j >= n gives 2n - 1 - j) and,
// where a very small source leaves it outside even then, clamped to the
// nearest edge. Weights that are exactly 0 are dropped; none are renormalised.
//
// A target of 1 from a longer source gives scale 0 and an unbounded support;
// that single sample is the plain mean of the source: every index in order,
// each with weight 1 / source.
ResampleAxis makeResampleAxis(int sourceSize, int targetSize);

// A fast sum may stand for the exact one when it cannot round differently.
// Let D be a target's sum as defined above (taps in order, double multiplies
// and adds) of samples in 0..255, and F any single-precision sum of the same
// products with the weights of weightSingle, in any order, with or without
// fused multiply-adds. Then
//     |F - D| < B = (u + g32 (1 + u) + g64) * 255 * S,
// S the largest sum of weights of one target (all weights are positive),
// u = 2^-24, g32 = n u / (1 - n u), g64 = n 2^-53 / (1 - n 2^-53), n = taps:
// rounding a weight costs u of it, a dot product of n terms at most gamma_n of
// the sum of its terms' magnitudes, in either precision. (A weight below the
// single-precision normal range, or flushed to zero, costs less than 2^-126 *
// 255 at most, far inside the margin added to B.)
//
// Returns a limit L <= 0.5 - B, as a float: when F lies less than L from the
// integer r nearest to it, D lies less than 0.5 from r, so rounding D to
// nearest gives r too, whatever the ties, and clamping r to 0..255 gives the
// same byte. Samples at L or farther from their integer must be summed again
// in double. Returns 0 (every sample summed again) where n is so large that
// B approaches 0.5.
float singleSumLimit(const ResampleAxis& axis);

}  // namespace ssaver
