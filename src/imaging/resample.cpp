#include "imaging/resample.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <limits>
#include <memory>

#include "base/error.h"
#include "base/helper_thread.h"
#include "imaging/resample_rows.h"

namespace ssaver {

namespace {

// Below this many multiply-adds a second thread costs more than it saves.
constexpr double kThreadWorthwhile = 2.0e5;

// The flavour that every rescale without a chosen one uses.
const ResampleRowLoops& widestRowLoops() {
    static const ResampleRowLoops& widest = *availableRowLoops().back();
    return widest;
}

// The source rows that target rows [begin, end) reach (begin < end), as
// [first, end), and the most of them that any one target row needs held at
// once: from its own lowest contributor to the highest of it and every target
// row before it in the band, since target rows are made in order.
struct SourceSpan {
    int first, end, widest;
};

SourceSpan sourceSpan(const ResampleAxis& down, int begin, int end) {
    SourceSpan span{std::numeric_limits<int>::max(), 0, 1};
    for (int y = begin; y < end; ++y) {
        const auto first = down.index.begin() + static_cast<std::ptrdiff_t>(y) * down.taps;
        const auto [lo, hi] = std::minmax_element(first, first + down.contributors(y));
        span.first = std::min(span.first, *lo);
        span.end = std::max(span.end, *hi + 1);
        span.widest = std::max(span.widest, span.end - *lo);
    }
    return span;
}

}  // namespace

struct RowResampler::Plan {
    Plan(const ResampleRowLoops& loops, int sourceWidth, int sourceHeight, const BitmapView& target)
        : loops(loops), sourceWidth(sourceWidth), target(target),
          across(makeResampleAxis(sourceWidth, target.width)), down(makeResampleAxis(sourceHeight, target.height)),
          blocks(makeAcrossBlocks(across, loops.acrossRows)) {}

    const ResampleRowLoops& loops;
    int sourceWidth;
    BitmapView target;
    ResampleAxis across, down;
    AcrossBlocks blocks;
};

// Target rows [begin, end), made from the source rows they reach, which come
// in order. Each group of the flavour's acrossRows source rows is filtered
// across into a ring of group slots of the work picture (target width by source
// height, 8 bits a sample) as soon as it is complete; every target row whose
// contributors are then all in is filtered down from the ring. The ring holds
// every row that one target row spans at once and stays in the cache.
class RowResampler::Band {
public:
    Band(const Plan& plan, int begin, int end)
        : plan_(plan), next_(begin), end_(end), span_(sourceSpan(plan.down, begin, end)), in_(span_.first),
          stride_((3 * static_cast<std::ptrdiff_t>(plan.across.targets) + kWorkRowSlack + 15) / 16 * 16),
          rows_(plan.loops.acrossRows),
          groups_((span_.widest + rows_ - 1) / rows_ + 1),
          pixels_(new std::uint8_t[static_cast<std::size_t>(stride_) * groups_ * rows_]),
          sourceBytes_(3 * static_cast<std::size_t>(plan.sourceWidth)),
          staged_(new std::uint8_t[(sourceBytes_ + kWorkRowSlack) * static_cast<std::size_t>(rows_)]),
          scratch_(new float[plan.blocks.scratchFloats + kScratchAlign / sizeof(float)]),
          taps_(static_cast<std::size_t>(plan.down.taps)) {}

    // The source rows that this band's target rows reach: [firstSource(), endSource()).
    int firstSource() const { return span_.first; }
    int endSource() const { return span_.end; }

    // Source rows from firstSource() on, in order; any past endSource() are ignored.
    void take(const std::uint8_t* const* rows, int count) noexcept {
        for (int i = 0; i < count && in_ + pending_ < span_.end; ++i) {
            sources_[pending_++] = rows[i];
            if (pending_ == rows_) filterGroup();
        }
        // A group left incomplete waits in rows of its own: the caller's go away.
        for (int r = 0; r < pending_; ++r) {
            std::uint8_t* staged = stagedRow(r);
            if (sources_[r] != staged) {
                std::memcpy(staged, sources_[r], sourceBytes_);
                sources_[r] = staged;
            }
        }
    }

    // Once the last source row is in; rows of the last group beyond it repeat it.
    void finish() noexcept {
        if (pending_ > 0) {
            for (int r = pending_; r < rows_; ++r) sources_[r] = sources_[pending_ - 1];
            pending_ = rows_;
            filterGroup();
        }
    }

private:
    // A vector of a 64-byte line's width then never straddles two lines.
    static constexpr std::size_t kScratchAlign = 64;

    float* alignedScratch() {
        const auto at = reinterpret_cast<std::uintptr_t>(scratch_.get());
        return scratch_.get() + (kScratchAlign - at % kScratchAlign) % kScratchAlign / sizeof(float);
    }

    std::uint8_t* stagedRow(int r) { return staged_.get() + static_cast<std::size_t>(r) * (sourceBytes_ + kWorkRowSlack); }

    // The work row of source row y, once it has been filtered across.
    const std::uint8_t* workRow(int y) const {
        const int group = (y - span_.first) / rows_;
        return pixels_.get() + ((group % groups_) * rows_ + (y - span_.first) % rows_) * stride_;
    }

    void filterGroup() noexcept {
        std::uint8_t* targets[kMaxAcrossRows];
        const int group = taken_++;
        for (int r = 0; r < rows_; ++r)
            targets[r] = pixels_.get() + ((group % groups_) * rows_ + r) * stride_;
        plan_.loops.filterAcross(sources_, plan_.across, plan_.blocks, alignedScratch(), targets);
        in_ = std::min(span_.end, in_ + pending_);
        pending_ = 0;
        filterReadyRows();
    }

    // Every target row whose contributors are all in, in order.
    void filterReadyRows() noexcept {
        const ResampleAxis& down = plan_.down;
        const int bytes = 3 * plan_.target.width;
        for (; next_ < end_; ++next_) {
            const std::size_t first = static_cast<std::size_t>(next_) * down.taps;
            const int taps = down.contributors(next_);
            const int highest = *std::max_element(down.index.begin() + first, down.index.begin() + first + taps);
            if (highest >= in_) return;
            for (int t = 0; t < taps; ++t) taps_[t] = workRow(down.index[first + t]);
            plan_.loops.filterDown(taps_.data(), down, next_, taps, bytes, plan_.target.row(next_));
        }
    }

    const Plan& plan_;
    int next_, end_;  // target rows still to make
    SourceSpan span_;
    int in_;           // source rows [span_.first, in_) are filtered across
    int pending_ = 0;  // source rows of the group being gathered
    int taken_ = 0;    // groups filtered across so far
    std::ptrdiff_t stride_;
    int rows_;  // rows filtered across together
    int groups_;
    // Left uninitialised: every byte is written before it is read, and
    // clearing would fault in every fresh page once more per rescale.
    std::unique_ptr<std::uint8_t[]> pixels_;
    std::size_t sourceBytes_;
    std::unique_ptr<std::uint8_t[]> staged_;
    std::unique_ptr<float[]> scratch_;
    const std::uint8_t* sources_[kMaxAcrossRows] = {};
    std::vector<const std::uint8_t*> taps_;
};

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

    const RowResampler::Plan plan(loops, source.width, source.height, target);
    // Each band is handed its source rows a strip at a time, straight from the picture.
    const auto feed = [&source](RowResampler::Band& band) {
        constexpr int kStrip = 16;
        const std::uint8_t* rows[kStrip];
        for (int y = band.firstSource(); y < band.endSource(); y += kStrip) {
            const int count = std::min(kStrip, band.endSource() - y);
            for (int i = 0; i < count; ++i) rows[i] = source.row(y + i);
            band.take(rows, count);
        }
        band.finish();
    };

    // Each of two threads takes half of the target rows; the few source rows
    // that both halves need are filtered across by both.
    const double work = static_cast<double>(plan.across.index.size()) * 3 * source.height +
                        static_cast<double>(plan.down.index.size()) * 3 * target.width;
    const int half = target.height / 2;
    if (!helper || !helper->running() || half == 0 || work < kThreadWorthwhile) {
        RowResampler::Band whole(plan, 0, target.height);
        feed(whole);
        return;
    }
    RowResampler::Band top(plan, 0, half);
    RowResampler::Band bottom(plan, half, target.height);
    struct Halves {
        RowResampler::Band* bands[2];
        const decltype(feed)* run;
    } halves{{&top, &bottom}, &feed};
    helper->runHalves(
        [](void* context, int which) {
            auto* h = static_cast<Halves*>(context);
            (*h->run)(*h->bands[which]);
        },
        &halves);
}

void resampleBSpline(const BitmapView& source, const BitmapView& target, HelperThread* helper) {
    resampleBSplineWith(widestRowLoops(), source, target, helper);
}

RowResampler::RowResampler(int sourceWidth, int sourceHeight, const BitmapView& target)
    : RowResampler(widestRowLoops(), sourceWidth, sourceHeight, target) {}

RowResampler::RowResampler(const ResampleRowLoops& loops, int sourceWidth, int sourceHeight,
                           const BitmapView& target) {
    if (sourceWidth <= 0 || sourceHeight <= 0) throw AppError("Source bitmap too small");
    if (target.empty()) return;
    plan_ = std::make_unique<Plan>(loops, sourceWidth, sourceHeight, target);
    band_ = std::make_unique<Band>(*plan_, 0, target.height);
}

RowResampler::~RowResampler() = default;

void RowResampler::takeRows(const std::uint8_t* const* rows, int count) noexcept {
    if (!band_) return;
    // Rows above the first that any target row reaches are not needed.
    const int skip = std::clamp(band_->firstSource() - received_, 0, count);
    received_ += count;
    band_->take(rows + skip, count - skip);
}

void RowResampler::finish() noexcept {
    if (band_) band_->finish();
}

}  // namespace ssaver
