#include "imaging/resample.h"

#include <system_error>
#include <thread>

#include "base/error.h"
#include "imaging/resample_rows.h"

namespace ssaver {

namespace {

// Below this many multiply-adds a second thread costs more than it saves.
constexpr double kThreadWorthwhile = 2.0e5;

// Runs body(begin, end) over [0, count), split in two halves on two threads when
// `work` is large enough. Falls back to one thread when none can be started.
template <class Body>
void runInTwo(int count, double work, const Body& body) {
    if (count < 2 || work < kThreadWorthwhile) {
        body(0, count, 0);
        return;
    }
    const int half = count / 2;
    std::thread helper;
    try {
        helper = std::thread([&] { body(half, count, 1); });
    } catch (const std::system_error&) {
        body(0, count, 0);
        return;
    }
    body(0, half, 0);
    helper.join();
}

}  // namespace

std::size_t rowScratchSize(int sourceWidth) {
    // One double per sample, plus room for a vector load that starts at the last pixel.
    return 3 * static_cast<std::size_t>(sourceWidth) + 8;
}

std::vector<const ResampleRowLoops*> availableRowLoops() {
    std::vector<const ResampleRowLoops*> loops;
    loops.push_back(&kPlainRowLoops);
    return loops;
}

void resampleBSplineWith(const ResampleRowLoops& loops, const BitmapView& source,
                         const BitmapView& target) {
    if (source.empty()) throw AppError("Source bitmap too small");
    if (target.empty()) return;

    const ResampleAxis across = makeResampleAxis(source.width, target.width);
    const ResampleAxis down = makeResampleAxis(source.height, target.height);

    // The work picture: target width by source height, 8 bits a sample.
    const std::ptrdiff_t rowBytes = 3 * static_cast<std::ptrdiff_t>(target.width);
    const std::ptrdiff_t workStride = (rowBytes + kWorkRowSlack - 1) / kWorkRowSlack * kWorkRowSlack;
    std::vector<std::uint8_t> work(static_cast<std::size_t>(workStride) * source.height + kWorkRowSlack);
    std::vector<double> scratch[2] = {std::vector<double>(rowScratchSize(source.width)),
                                      std::vector<double>(rowScratchSize(source.width))};

    const double acrossWork = static_cast<double>(across.index.size()) * 3 * source.height;
    runInTwo(source.height, acrossWork, [&](int begin, int end, int part) {
        double* rowScratch = scratch[part].data();
        for (int y = begin; y < end; ++y) {
            loops.filterAcross(source.row(y), source.width, across, rowScratch,
                               work.data() + y * workStride);
        }
    });

    const double downWork = static_cast<double>(down.index.size()) * rowBytes;
    runInTwo(target.height, downWork, [&](int begin, int end, int) {
        for (int y = begin; y < end; ++y) {
            const int first = down.first[y];
            loops.filterDown(work.data(), workStride, down.index.data() + first,
                             down.weight.data() + first, down.first[y + 1] - first,
                             static_cast<int>(rowBytes), target.row(y));
        }
    });
}

void resampleBSpline(const BitmapView& source, const BitmapView& target) {
    resampleBSplineWith(*availableRowLoops().front(), source, target);
}

}  // namespace ssaver
