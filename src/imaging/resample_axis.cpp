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

}  // namespace

ResampleAxis makeResampleAxis(int sourceSize, int targetSize) {
    ResampleAxis axis;
    axis.first.reserve(static_cast<std::size_t>(targetSize) + 1);
    axis.first.push_back(0);

    if (targetSize == 1 && sourceSize > 1) {
        const double w = 1.0 / sourceSize;
        for (int j = 0; j < sourceSize; ++j) {
            axis.index.push_back(j);
            axis.weight.push_back(w);
        }
        axis.first.push_back(sourceSize);
        return axis;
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
            if (w == 0.0) continue;
            axis.index.push_back(sourceIndex(j, sourceSize));
            axis.weight.push_back(w);
        }
        axis.first.push_back(static_cast<int>(axis.index.size()));
    }
    return axis;
}

}  // namespace ssaver
