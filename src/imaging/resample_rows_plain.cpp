// The plain flavour of the row loops: one sample at a time.
#include <algorithm>
#include <cmath>

#include "imaging/resample_rows.h"

namespace ssaver {

namespace {

std::uint8_t toSample(double sum) {
    return static_cast<std::uint8_t>(std::clamp(std::nearbyint(sum), 0.0, 255.0));
}

void filterAcrossRow(const std::uint8_t* source, const ResampleAxis& axis, std::uint8_t* target) {
    const int taps = axis.taps;
    for (int x = 0; x < axis.targets; ++x) {
        const int* index = axis.index.data() + static_cast<std::size_t>(x) * taps;
        const double* weight = axis.weight.data() + static_cast<std::size_t>(x) * taps;
        for (int c = 0; c < 3; ++c) {
            double sum = 0.0;
            for (int t = 0; t < taps; ++t) sum += weight[t] * source[3 * index[t] + c];
            target[3 * x + c] = toSample(sum);
        }
    }
}

void filterAcrossPlain(const std::uint8_t* const* sources, int, const ResampleAxis& axis, double*,
                       std::uint8_t* const* targets) {
    filterAcrossRow(sources[0], axis, targets[0]);
}

void filterDownPlain(const std::uint8_t* const* rows, const double* weight, int taps, int bytes,
                     std::uint8_t* target) {
    for (int s = 0; s < bytes; ++s) {
        double sum = 0.0;
        for (int t = 0; t < taps; ++t) sum += weight[t] * rows[t][s];
        target[s] = toSample(sum);
    }
}

}  // namespace

const ResampleRowLoops kPlainRowLoops = {"plain", 1, filterAcrossPlain, filterDownPlain};

}  // namespace ssaver
