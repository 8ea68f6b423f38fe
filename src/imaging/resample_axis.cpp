/*
 * Turns a source and a target length into a flat table of source indices and B-spline weights,
 * plus the limit under which a single-precision sum may be trusted. Variable-length lists are
 * gathered per target first, because the common tap count is known only once the longest is seen.
 * They are then flattened and padded, and the error limit is derived last, from the finished
 * weights.
 */
#include "imaging/resample_axis.h"

#include <algorithm>
#include <cmath>

namespace ssaver {

double bsplineKernel(double t) {
    t = std::fabs(t);
    if (t < 1.0) return t * t * t / 2.0 - t * t + 2.0 / 3.0;
    if (t < 2.0) {
        const double u = 2.0 - t;
        return u * u * u / 6.0;
    }
    return 0.0;
}

namespace {

// Mirrors once at each edge, then clamps what a tiny source still leaves outside.
int sourceIndex(long long j, int n) {
    if (j < 0) {
        j = -j;
    } else if (j >= n) {
        // The two edges mirror differently: -1 gives 1, so sample 0 is not repeated, while n gives
        // n - 1, so the last sample is.
        j = 2LL * n - 1 - j;
    }
    // With n = 1, j = -1 mirrors to 1, still outside, and ends at 0.
    return static_cast<int>(std::clamp<long long>(j, 0, n - 1));
}

struct Tap {
    int index;
    double weight;
};

// Contributors of every target in order, before padding.
std::vector<std::vector<Tap>> contributorLists(int sourceSize, int targetSize) {
    std::vector<std::vector<Tap>> lists(static_cast<std::size_t>(targetSize));
    if (targetSize == 1 && sourceSize > 1) {
        const double w = 1.0 / sourceSize;
        for (int j = 0; j < sourceSize; ++j) lists[0].push_back({j, w});
        return lists;
    }

    // A source of 1 would make the other formula divide by zero.
    const double scale = sourceSize == 1
        ? static_cast<double>(targetSize) / sourceSize
        : static_cast<double>(targetSize - 1) / (sourceSize - 1);
    const bool shrinking = scale < 1.0;
    const double width = shrinking ? 2.0 / scale : 2.0;

    for (int i = 0; i < targetSize; ++i) {
        const double centre = i / scale;
        const long long lo = static_cast<long long>(std::floor(centre - width));
        const long long hi = static_cast<long long>(std::ceil(centre + width));
        for (long long j = lo; j <= hi; ++j) {
            const double w = shrinking
                ? bsplineKernel((centre - static_cast<double>(j)) * scale) * scale
                : bsplineKernel(centre - static_cast<double>(j));
            // Shrinking 5 to 3 gives scale 0.5 and width 4, so target 1 has centre 2 and visits
            // -2..6. Both ends weigh 0 and drop out, leaving indices 1, 0, 1, 2, 3, 4, 4. Repeats
            // stay separate taps.
            if (w != 0.0) lists[i].push_back({sourceIndex(j, sourceSize), w});
        }
    }
    return lists;
}

}  // namespace

int ResampleAxis::contributors(int i) const {
    // Stored contributors have nonzero weights, so trailing zeros can only be padding.
    int n = taps;
    while (n > 1 && weight[static_cast<std::size_t>(i) * taps + n - 1] == 0.0) --n;
    return n;
}

ResampleAxis makeResampleAxis(int sourceSize, int targetSize) {
    const std::vector<std::vector<Tap>> lists = contributorLists(sourceSize, targetSize);
    ResampleAxis axis;
    axis.targets = targetSize;
    for (const std::vector<Tap>& list : lists) {
        axis.taps = std::max(axis.taps, static_cast<int>(list.size()));
    }
    const std::size_t total = static_cast<std::size_t>(targetSize) * axis.taps;
    axis.index.reserve(total);
    axis.weight.reserve(total);
    for (const std::vector<Tap>& list : lists) {
        for (const Tap& tap : list) {
            axis.index.push_back(tap.index);
            axis.weight.push_back(tap.weight);
        }
        for (std::size_t t = list.size(); t < static_cast<std::size_t>(axis.taps); ++t) {
            axis.index.push_back(list.back().index);
            axis.weight.push_back(0.0);
        }
    }
    axis.weightSingle.assign(axis.weight.begin(), axis.weight.end());
    axis.singleLimit = singleSumLimit(axis);
    return axis;
}

float singleSumLimit(const ResampleAxis& axis) {
    const double n = axis.taps;
    const double u32 = std::ldexp(1.0, -24), u64 = std::ldexp(1.0, -53);
    // Beyond about 16777 taps the estimate is abandoned, which also keeps the divisors below well
    // above zero.
    if (n * u32 > 1e-3) return 0.0f;
    // Weights are not renormalised, so a target's total need not be exactly 1 and the largest is
    // searched for.
    double widest = 0.0;
    for (int i = 0; i < axis.targets; ++i) {
        double total = 0.0;
        for (int t = 0; t < axis.taps; ++t) total += axis.weight[static_cast<std::size_t>(i) * axis.taps + t];
        widest = std::max(widest, total);
    }
    // The total itself was summed in double: n 2^-53 of it more covers that.
    const double sumBound = widest * (1.0 + 2.0 * n * u64) * 255.0;
    const double g32 = n * u32 / (1.0 - n * u32), g64 = n * u64 / (1.0 - n * u64);
    // One part in 2^20 more covers this line's own rounding and the weights
    // below the normal range.
    const double bound = (u32 + g32 * (1.0 + u32) + g64) * sumBound * (1.0 + std::ldexp(1.0, -20)) +
                         std::ldexp(1.0, -100);
    const double limit = 0.5 - bound;
    if (limit <= 0.0) return 0.0f;
    float single = static_cast<float>(limit);
    // The conversion to float may round up past the proven limit, so step back down.
    if (static_cast<double>(single) > limit) single = std::nextafter(single, 0.0f);
    return single;
}

}  // namespace ssaver
