#include "transition/reveal_map.h"

#include <algorithm>

namespace ssaver {

void RevealMap::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    blocksX_ = (width_ + kBlock - 1) / kBlock;
    blocksY_ = (height_ + kBlock - 1) / kBlock;
    times_.assign(static_cast<std::size_t>(width_) * height_, 0);
    blockMin_.assign(static_cast<std::size_t>(blocksX_) * blocksY_, 0);
    blockMax_.assign(static_cast<std::size_t>(blocksX_) * blocksY_, 0);
}

void RevealMap::finish() {
    std::fill(blockMin_.begin(), blockMin_.end(), std::uint16_t{65535});
    std::fill(blockMax_.begin(), blockMax_.end(), std::uint16_t{0});
    for (int y = 0; y < height_; ++y) {
        const std::uint16_t* t = row(y);
        std::uint16_t* mins = blockMin_.data() + static_cast<std::size_t>(y / kBlock) * blocksX_;
        std::uint16_t* maxs = blockMax_.data() + static_cast<std::size_t>(y / kBlock) * blocksX_;
        for (int bx = 0; bx < blocksX_; ++bx) {
            const int end = std::min(width_, (bx + 1) * kBlock);
            std::uint16_t lo = mins[bx];
            std::uint16_t hi = maxs[bx];
            for (int x = bx * kBlock; x < end; ++x) {
                lo = std::min(lo, t[x]);
                hi = std::max(hi, t[x]);
            }
            mins[bx] = lo;
            maxs[bx] = hi;
        }
    }
}

Rect RevealMap::reveal(const BitmapView& canvas, const BitmapView& to, int previous,
                       int progress) const {
    const std::uint32_t lo = level(previous);
    const std::uint32_t hi = level(progress);
    if (hi <= lo) return {};
    const std::uint32_t span = hi - lo;
    Rect changed;
    for (int by = 0; by < blocksY_; ++by) {
        const int y0 = by * kBlock;
        const int y1 = std::min(height_, y0 + kBlock);
        const std::uint16_t* mins = blockMin_.data() + static_cast<std::size_t>(by) * blocksX_;
        const std::uint16_t* maxs = blockMax_.data() + static_cast<std::size_t>(by) * blocksX_;
        int bx = 0;
        while (bx < blocksX_) {
            // Visit runs of neighbouring blocks that hold a pixel of this step.
            if (maxs[bx] < lo || mins[bx] >= hi) {
                ++bx;
                continue;
            }
            int runEnd = bx + 1;
            while (runEnd < blocksX_ && !(maxs[runEnd] < lo || mins[runEnd] >= hi)) ++runEnd;
            const int x0 = bx * kBlock;
            const int x1 = std::min(width_, runEnd * kBlock);
            for (int y = y0; y < y1; ++y) {
                const std::uint16_t* t = row(y);
                std::uint8_t* out = canvas.row(y);
                const std::uint8_t* in = to.row(y);
                for (int x = x0; x < x1; ++x) {
                    if (static_cast<std::uint32_t>(t[x]) - lo < span) {
                        out[3 * x] = in[3 * x];
                        out[3 * x + 1] = in[3 * x + 1];
                        out[3 * x + 2] = in[3 * x + 2];
                    }
                }
            }
            changed = unite(changed, Rect{x0, y0, x1, y1});
            bx = runEnd;
        }
    }
    return changed;
}

}  // namespace ssaver
