#include "imaging/resample.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "base/error.h"
#include "imaging/resample_rows.h"

namespace ssaver {

namespace {

// Below this many multiply-adds a second thread costs more than it saves.
constexpr double kThreadWorthwhile = 2.0e5;

// The rows of the work picture (target width by source height, 8 bits a
// sample) that one band of target rows needs, filtered across on first use.
// A ring of slots indexed by source row: it holds at least as many rows as any
// target row spans, so all rows of one target row are in it together, and a
// band moving down the picture filters each source row about once. This keeps
// the work picture in the cache instead of in a buffer of its own.
class WorkRows {
public:
    WorkRows(const ResampleRowLoops& loops, const BitmapView& source, const ResampleAxis& across,
             int slots)
        : loops_(loops), source_(source), across_(across),
          stride_((3 * static_cast<std::ptrdiff_t>(across.targets) + kWorkRowSlack) / 16 * 16),
          pixels_(static_cast<std::size_t>(stride_) * slots), owner_(slots, -1),
          scratch_(rowScratchSize(source.width)) {}

    const std::uint8_t* row(int y) {
        const std::size_t slot = static_cast<std::size_t>(y) % owner_.size();
        std::uint8_t* p = pixels_.data() + slot * stride_;
        if (owner_[slot] != y) {
            loops_.filterAcross(source_.row(y), source_.width, across_, scratch_.data(), p);
            owner_[slot] = y;
        }
        return p;
    }

private:
    const ResampleRowLoops& loops_;
    const BitmapView& source_;
    const ResampleAxis& across_;
    std::ptrdiff_t stride_;
    std::vector<std::uint8_t> pixels_;
    std::vector<int> owner_;  // source row in each slot, -1 for none yet
    std::vector<double> scratch_;
};

// The most source rows that one target row reaches, from lowest to highest.
int widestSpan(const ResampleAxis& down) {
    int widest = 1;
    for (int y = 0; y < down.targets; ++y) {
        const auto first = down.index.begin() + static_cast<std::ptrdiff_t>(y) * down.taps;
        const auto [lo, hi] = std::minmax_element(first, first + down.contributors(y));
        widest = std::max(widest, *hi - *lo + 1);
    }
    return widest;
}

// Target rows [begin, end): each filtered down from work rows made on demand.
void resampleBand(const ResampleRowLoops& loops, const BitmapView& source, const BitmapView& target,
                  const ResampleAxis& across, const ResampleAxis& down, int slots, int begin,
                  int end) {
    WorkRows work(loops, source, across, slots);
    std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(down.taps));
    const int bytes = 3 * target.width;
    for (int y = begin; y < end; ++y) {
        const std::size_t first = static_cast<std::size_t>(y) * down.taps;
        const int taps = down.contributors(y);
        for (int t = 0; t < taps; ++t) rows[t] = work.row(down.index[first + t]);
        loops.filterDown(rows.data(), down.weight.data() + first, taps, bytes, target.row(y));
    }
}

}  // namespace

std::size_t rowScratchSize(int sourceWidth) {
    // One double per sample, plus room for a vector load that starts at the last pixel.
    return 3 * static_cast<std::size_t>(sourceWidth) + 8;
}

std::vector<const ResampleRowLoops*> availableRowLoops() {
    std::vector<const ResampleRowLoops*> loops;
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx2")) loops.push_back(&kAvx2RowLoops);
    if (__builtin_cpu_supports("sse2")) loops.push_back(&kSse2RowLoops);
#endif
    loops.push_back(&kPlainRowLoops);
    return loops;
}

void resampleBSplineWith(const ResampleRowLoops& loops, const BitmapView& source,
                         const BitmapView& target) {
    if (source.empty()) throw AppError("Source bitmap too small");
    if (target.empty()) return;

    const ResampleAxis across = makeResampleAxis(source.width, target.width);
    const ResampleAxis down = makeResampleAxis(source.height, target.height);
    const int slots = widestSpan(down);

    // Each of two threads takes half of the target rows; the few source rows
    // that both halves need are filtered across by both.
    const double work = static_cast<double>(across.index.size()) * 3 * source.height +
                        static_cast<double>(down.index.size()) * 3 * target.width;
    const int half = target.height / 2;
    std::thread helper;
    if (half > 0 && work >= kThreadWorthwhile) {
        try {
            helper = std::thread(resampleBand, std::cref(loops), std::cref(source), std::cref(target),
                                 std::cref(across), std::cref(down), slots, half, target.height);
        } catch (const std::system_error&) {
            // No second thread to be had: this one does all the rows.
        }
    }
    resampleBand(loops, source, target, across, down, slots, 0,
                 helper.joinable() ? half : target.height);
    if (helper.joinable()) helper.join();
}

void resampleBSpline(const BitmapView& source, const BitmapView& target) {
    resampleBSplineWith(*availableRowLoops().front(), source, target);
}

}  // namespace ssaver
