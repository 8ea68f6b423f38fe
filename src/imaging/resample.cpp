#include "imaging/resample.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "base/error.h"
#include "base/helper_thread.h"
#include "imaging/resample_rows.h"

namespace ssaver {

namespace {

// Below this many multiply-adds a second thread costs more than it saves.
constexpr double kThreadWorthwhile = 2.0e5;

// The rows of the work picture (target width by source height, 8 bits a
// sample) that one band of target rows needs, filtered across on first use in
// groups of the flavour's acrossRows. A ring of group slots indexed by source row: it holds
// every row that one target row spans at once, and a band moving down the
// picture filters each source row about once. This keeps the work picture in
// the cache instead of in a buffer of its own.
class WorkRows {
public:
    WorkRows(const ResampleRowLoops& loops, const BitmapView& source, const ResampleAxis& across,
             int span)
        : loops_(loops), source_(source), across_(across),
          stride_((3 * static_cast<std::ptrdiff_t>(across.targets) + kWorkRowSlack + 15) / 16 * 16),
          rows_(loops.acrossRows), groups_((span + rows_ - 1) / rows_ + 1),
          pixels_(new std::uint8_t[static_cast<std::size_t>(stride_) * groups_ * rows_]),
          owner_(static_cast<std::size_t>(groups_), -1),
          blocks_(makeAcrossBlocks(across, rows_)),
          scratch_(new float[blocks_.scratchFloats + kScratchAlign / sizeof(float)]) {}

    const std::uint8_t* row(int y) {
        const int group = y / rows_;
        const int slot = group % groups_;
        if (owner_[slot] != group) {
            fill(group, slot);
            owner_[slot] = group;
        }
        return slotRow(slot * rows_ + y % rows_);
    }

private:
    // A vector of a 64-byte line's width then never straddles two lines.
    static constexpr std::size_t kScratchAlign = 64;

    float* alignedScratch() {
        const auto at = reinterpret_cast<std::uintptr_t>(scratch_.get());
        return scratch_.get() + (kScratchAlign - at % kScratchAlign) % kScratchAlign / sizeof(float);
    }

    std::uint8_t* slotRow(int i) { return pixels_.get() + static_cast<std::ptrdiff_t>(i) * stride_; }

    // Rows of the last group beyond the source's end repeat its last row; no
    // one asks for them.
    void fill(int group, int slot) {
        const std::uint8_t* sources[kMaxAcrossRows];
        std::uint8_t* targets[kMaxAcrossRows];
        for (int r = 0; r < rows_; ++r) {
            sources[r] = source_.row(std::min(group * rows_ + r, source_.height - 1));
            targets[r] = slotRow(slot * rows_ + r);
        }
        loops_.filterAcross(sources, across_, blocks_, alignedScratch(), targets);
    }

    const ResampleRowLoops& loops_;
    const BitmapView& source_;
    const ResampleAxis& across_;
    std::ptrdiff_t stride_;
    int rows_;  // rows filtered across together
    int groups_;
    // Left uninitialised: every byte is written before it is read, and
    // clearing would fault in every fresh page once more per rescale.
    std::unique_ptr<std::uint8_t[]> pixels_;
    std::vector<int> owner_;  // group of source rows in each slot, -1 for none yet
    AcrossBlocks blocks_;
    std::unique_ptr<float[]> scratch_;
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

// Filters target rows down from work rows made on demand. Everything it needs
// is allocated when it is made, so that filtering cannot fail.
class BandFilter {
public:
    BandFilter(const ResampleRowLoops& loops, const BitmapView& source, const BitmapView& target,
               const ResampleAxis& across, const ResampleAxis& down, int span)
        : loops_(loops), target_(target), down_(down), work_(loops, source, across, span),
          rows_(static_cast<std::size_t>(down.taps)) {}

    // Target rows [begin, end).
    void run(int begin, int end) noexcept {
        const int bytes = 3 * target_.width;
        for (int y = begin; y < end; ++y) {
            const std::size_t first = static_cast<std::size_t>(y) * down_.taps;
            const int taps = down_.contributors(y);
            for (int t = 0; t < taps; ++t) rows_[t] = work_.row(down_.index[first + t]);
            loops_.filterDown(rows_.data(), down_, y, taps, bytes, target_.row(y));
        }
    }

private:
    const ResampleRowLoops& loops_;
    const BitmapView& target_;
    const ResampleAxis& down_;
    WorkRows work_;
    std::vector<const std::uint8_t*> rows_;
};

}  // namespace

AcrossBlocks makeAcrossBlocks(const ResampleAxis& across, int acrossRows) {
    // A widened source pixel is one float per channel of each row filtered together.
    const int pixelFloats = 3 * acrossRows;
    AcrossBlocks blocks;
    blocks.offset.resize(across.index.size());
    for (int x0 = 0; x0 < across.targets; x0 += kAcrossBlock) {
        const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(x0) * across.taps;
        const std::ptrdiff_t end = static_cast<std::ptrdiff_t>(std::min(x0 + kAcrossBlock, across.targets)) * across.taps;
        const auto [lo, hi] = std::minmax_element(across.index.begin() + first, across.index.begin() + end);
        blocks.lo.push_back(*lo);
        blocks.hi.push_back(*hi);
        for (std::ptrdiff_t t = first; t < end; ++t) {
            blocks.offset[static_cast<std::size_t>(t)] = (across.index[static_cast<std::size_t>(t)] - *lo) * pixelFloats;
        }
        blocks.scratchFloats =
            std::max(blocks.scratchFloats, static_cast<std::size_t>(*hi - *lo + 1) * static_cast<std::size_t>(pixelFloats));
    }
    return blocks;
}

std::vector<const ResampleRowLoops*> availableRowLoops() {
    std::vector<const ResampleRowLoops*> loops = {&kPlainRowLoops, &kSse2RowLoops, &kAvx2RowLoops,
#if defined(__x86_64__)
                                                  &kAvx512RowLoops
#endif
    };
    std::erase_if(loops, [](const ResampleRowLoops* flavour) { return !processorRuns(flavour->set); });
    return loops;
}

void resampleBSplineWith(const ResampleRowLoops& loops, const BitmapView& source,
                         const BitmapView& target, HelperThread* helper) {
    if (source.empty()) throw AppError("Source bitmap too small");
    if (target.empty()) return;

    const ResampleAxis across = makeResampleAxis(source.width, target.width);
    const ResampleAxis down = makeResampleAxis(source.height, target.height);
    const int span = widestSpan(down);

    // Each of two threads takes half of the target rows; the few source rows
    // that both halves need are filtered across by both.
    BandFilter top(loops, source, target, across, down, span);
    const double work = static_cast<double>(across.index.size()) * 3 * source.height +
                        static_cast<double>(down.index.size()) * 3 * target.width;
    const int half = target.height / 2;
    if (!helper || !helper->running() || half == 0 || work < kThreadWorthwhile) {
        top.run(0, target.height);
        return;
    }
    BandFilter bottom(loops, source, target, across, down, span);
    struct Halves {
        BandFilter* bands[2];
        int split;
        int end;
    } halves{{&top, &bottom}, half, target.height};
    helper->runHalves(
        [](void* context, int which) {
            auto* h = static_cast<Halves*>(context);
            h->bands[which]->run(which ? h->split : 0, which ? h->end : h->split);
        },
        &halves);
}

void resampleBSpline(const BitmapView& source, const BitmapView& target, HelperThread* helper) {
    static const ResampleRowLoops& widest = *availableRowLoops().back();
    resampleBSplineWith(widest, source, target, helper);
}

}  // namespace ssaver
