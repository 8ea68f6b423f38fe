#include "transition/reveal_map.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ssaver {

void RevealMap::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    blocksX_ = (width_ + kBlockWidth - 1) / kBlockWidth;
    blocksY_ = (height_ + kBlock - 1) / kBlock;
    steps_.assign(static_cast<std::size_t>(width_) * height_, 0);
    blockMin_.assign(static_cast<std::size_t>(blocksX_) * blocksY_, 0);
    blockMax_.assign(static_cast<std::size_t>(blocksX_) * blocksY_, 0);
}

void RevealMap::finish() {
    std::fill(blockMin_.begin(), blockMin_.end(), std::uint8_t{255});
    std::fill(blockMax_.begin(), blockMax_.end(), std::uint8_t{0});
    rowMin_.assign(static_cast<std::size_t>(height_), 255);
    rowMax_.assign(static_cast<std::size_t>(height_), 0);
    columnMin_.assign(static_cast<std::size_t>(width_), 255);
    columnMax_.assign(static_cast<std::size_t>(width_), 0);
    std::size_t turns = 0;  // pixels where the steps along the row turn from rising to falling or back
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* p = row(y);
        std::uint8_t lo = 255;
        std::uint8_t hi = 0;
        for (int x = 0; x < width_; ++x) {
            const std::uint8_t v = p[x];
            if (x >= 2) turns += (p[x - 1] - p[x - 2]) * (v - p[x - 1]) < 0;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            columnMin_[x] = std::min(columnMin_[x], v);
            columnMax_[x] = std::max(columnMax_[x], v);
        }
        rowMin_[y] = lo;
        rowMax_[y] = hi;
        std::uint8_t* mins = blockMin_.data() + static_cast<std::size_t>(y / kBlock) * blocksX_;
        std::uint8_t* maxs = blockMax_.data() + static_cast<std::size_t>(y / kBlock) * blocksX_;
        for (int bx = 0; bx < blocksX_; ++bx) {
            const int end = std::min(width_, (bx + 1) * kBlockWidth);
            std::uint8_t lo = mins[bx];
            std::uint8_t hi = maxs[bx];
            for (int i = bx * kBlockWidth; i < end; ++i) {
                lo = std::min(lo, p[i]);
                hi = std::max(hi, p[i]);
            }
            mins[bx] = lo;
            maxs[bx] = hi;
        }
    }
    // Noise turns at two pixels in three; a wipe never, blinds of n pixels
    // twice in n, a fine pattern that repeats no more often than that.
    speckled_ = turns * 5 > static_cast<std::size_t>(width_) * height_ * 2;
    uniformRows_ = std::equal(rowMin_.begin(), rowMin_.end(), rowMax_.begin());
    uniformColumns_ = std::equal(columnMin_.begin(), columnMin_.end(), columnMax_.begin());
}

namespace {

#if defined(__SSE2__)
// The pixels of a group of sixteen that turn in this step: their step bytes
// minus `first` below `span`, unsigned, as a signed compare with both sides'
// top bit flipped.
struct TurnTest {
    __m128i first, signBit, limit;
    TurnTest(std::uint8_t firstStep, std::uint8_t span)
        : first(_mm_set1_epi8(static_cast<char>(firstStep))), signBit(_mm_set1_epi8(static_cast<char>(0x80))),
          limit(_mm_set1_epi8(static_cast<char>(span ^ 0x80))) {}
    __m128i operator()(const std::uint8_t* steps) const {
        const __m128i offset = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(steps)), first);
        return _mm_cmplt_epi8(_mm_xor_si128(offset, signBit), limit);
    }
};

// out = in where `take` is set, for the group of sixteen pixels at out and in.
void selectGroup(std::uint32_t* out, const std::uint32_t* in, __m128i take) {
    const __m128i low = _mm_unpacklo_epi8(take, take);
    const __m128i high = _mm_unpackhi_epi8(take, take);
    const __m128i masks[4] = {_mm_unpacklo_epi16(low, low), _mm_unpackhi_epi16(low, low),
                              _mm_unpacklo_epi16(high, high), _mm_unpackhi_epi16(high, high)};
    for (int k = 0; k < 4; ++k) {
        auto* o = reinterpret_cast<__m128i*>(out + 4 * k);
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * k));
        _mm_storeu_si128(o, _mm_or_si128(_mm_and_si128(masks[k], v), _mm_andnot_si128(masks[k], _mm_loadu_si128(o))));
    }
}
#endif

// out[i] = in[i] where first - 1 < steps[i] <= first - 1 + span, pixel by pixel.
// `speckled`: the map's steps change from one pixel to the next (a dissolve).
void selectPixels(std::uint32_t* __restrict out, const std::uint32_t* __restrict in,
                  const std::uint8_t* __restrict steps, std::size_t count, std::uint8_t first, std::uint8_t span,
                  bool speckled) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const TurnTest turning(first, span);
    if (speckled) {
        // Whether a group of a speckled map has a pixel that turns is a coin toss
        // a branch would lose half the time; so the groups are taken four at a
        // time, and within them every pixel is masked. A run of four without a
        // turning pixel is still passed over: rare, or long, either way foreseen.
        for (; i + 64 <= count; i += 64) {
            const __m128i take[4] = {turning(steps + i), turning(steps + i + 16), turning(steps + i + 32),
                                     turning(steps + i + 48)};
            if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(take[0], take[1]), _mm_or_si128(take[2], take[3]))) == 0)
                continue;
            for (int g = 0; g < 4; ++g) selectGroup(out + i + 16 * g, in + i + 16 * g, take[g]);
        }
    }
    // Sixteen pixels (a cache line of them) at a time. In a step of a fine pattern
    // most groups have no pixel that turns: such a group costs one read of its
    // steps and touches neither picture.
    for (; i + 16 <= count; i += 16) {
        const __m128i take = turning(steps + i);
        const int bits = _mm_movemask_epi8(take);
        if (bits == 0) continue;
        if (bits == 0xFFFF) {
            std::memcpy(out + i, in + i, 16 * sizeof *out);
            continue;
        }
        selectGroup(out + i, in + i, take);
    }
#else
    (void)speckled;
#endif
    // Both pixels are read and masked, so there is no branch for the compiler to keep.
    for (; i < count; ++i) {
        const std::uint32_t take = 0u - static_cast<std::uint32_t>(static_cast<std::uint8_t>(steps[i] - first) < span);
        out[i] = (in[i] & take) | (out[i] & ~take);
    }
}

}  // namespace

Rect RevealMap::revealRows(const FrameView& canvas, const FrameView& to, int lo, int hi, int rowBegin,
                           int rowEnd) const {
    Rect changed;
    const std::size_t bytes = static_cast<std::size_t>(width_) * 4;
    for (int y = rowBegin; y < rowEnd; ++y) {
        if (rowMin_[y] < lo || rowMin_[y] > hi) continue;
        std::memcpy(canvas.row(y), to.row(y), bytes);
        changed = unite(changed, Rect{0, y, width_, y + 1});
    }
    return changed;
}

Rect RevealMap::revealColumns(const FrameView& canvas, const FrameView& to, int lo, int hi, int rowBegin,
                              int rowEnd, int* spans) const {
    // The step's columns, as pairs of first and end column.
    int count = 0;
    for (int x = 0; x < width_;) {
        if (columnMin_[x] < lo || columnMin_[x] > hi) {
            ++x;
            continue;
        }
        const int first = x;
        while (x < width_ && columnMin_[x] >= lo && columnMin_[x] <= hi) ++x;
        spans[count++] = first;
        spans[count++] = x;
    }
    if (count == 0 || rowBegin >= rowEnd) return {};
    for (int y = rowBegin; y < rowEnd; ++y) {
        std::uint32_t* out = canvas.row(y);
        const std::uint32_t* in = to.row(y);
        for (int k = 0; k < count; k += 2) {
            // Most columns of a scattered step stand alone: a call a column would cost more than the copy.
            const int x0 = spans[k], x1 = spans[k + 1];
            if (x1 - x0 <= 4)
                for (int x = x0; x < x1; ++x) out[x] = in[x];
            else
                std::memcpy(out + x0, in + x0, static_cast<std::size_t>(x1 - x0) * 4);
        }
    }
    return {spans[0], rowBegin, spans[count - 1], rowEnd};
}

Rect RevealMap::reveal(const FrameView& canvas, const FrameView& to, int previous, int progress, int rowBegin,
                       int rowEnd, int* spans) const {
    if (progress <= previous) return {};
    const int lo = previous + 1;  // the first progress value this step shows
    const int hi = progress;      // and the last
    rowBegin = std::max(rowBegin, 0);
    rowEnd = std::min(rowEnd, height_);
    if (uniformRows_) return revealRows(canvas, to, lo, hi, rowBegin, rowEnd);
    if (uniformColumns_) return revealColumns(canvas, to, lo, hi, rowBegin, rowEnd, spans);
    const std::uint8_t first = static_cast<std::uint8_t>(lo);
    const std::uint8_t span = static_cast<std::uint8_t>(hi - lo + 1);
    auto touched = [&](std::size_t block) { return blockMax_[block] >= lo && blockMin_[block] <= hi; };
    Rect changed;
    for (int by = rowBegin / kBlock; by * kBlock < rowEnd; ++by) {
        const int y0 = std::max(rowBegin, by * kBlock);
        const int y1 = std::min(rowEnd, (by + 1) * kBlock);
        const std::size_t base = static_cast<std::size_t>(by) * blocksX_;
        // The block row's runs of touched blocks, as pairs of first and end column;
        // runs a few blocks apart are joined, as one longer row loop costs less than two.
        constexpr int kJoinGap = 4;
        int count = 0;
        for (int bx = 0; bx < blocksX_; ++bx) {
            if (!touched(base + bx)) continue;
            const int x0 = bx * kBlockWidth;
            const int x1 = std::min(width_, (bx + 1) * kBlockWidth);
            if (count > 0 && x0 - spans[count - 1] <= kJoinGap * kBlockWidth)
                spans[count - 1] = x1;
            else {
                spans[count++] = x0;
                spans[count++] = x1;
            }
        }
        if (count == 0) continue;
        // Row by row, so the memory is walked in order.
        for (int y = y0; y < y1; ++y) {
            if (rowMax_[y] < lo || rowMin_[y] > hi) continue;
            const std::uint8_t* steps = row(y);
            for (int k = 0; k < count; k += 2)
                selectPixels(canvas.row(y) + spans[k], to.row(y) + spans[k], steps + spans[k],
                             static_cast<std::size_t>(spans[k + 1] - spans[k]), first, span, speckled_);
        }
        changed = unite(changed, Rect{spans[0], y0, spans[count - 1], y1});
    }
    return changed;
}

}  // namespace ssaver
