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
        j = 2LL * n - 1 - j;
    }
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
            if (w != 0.0) lists[i].push_back({sourceIndex(j, sourceSize), w});
        }
    }
    return lists;
}

}  // namespace

int ResampleAxis::contributors(int i) const {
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
    return axis;
}

}  // namespace ssaver
