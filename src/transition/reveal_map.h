#pragma once
// The order in which a "reveal" effect uncovers the new picture: every pixel of
// the effect's area gets a time 0..65535, and at progress p every pixel whose time
// is below p * 65536 / 100 shows the target. The map is made once per transition;
// a step then copies only the pixels whose time falls between the previous step's
// level and its own, and skips 32x32 blocks whose time range lies outside.
#include <cstdint>
#include <vector>

#include "imaging/bitmap.h"
#include "transition/rect.h"

namespace ssaver {

class RevealMap {
public:
    static constexpr int kBlock = 32;

    // Sizes the map for an area (allocates; call at the start of a transition).
    void resize(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint16_t* row(int y) { return times_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint16_t* row(int y) const {
        return times_.data() + static_cast<std::size_t>(y) * width_;
    }

    // Sets every pixel's time from `timeOf(x, y)`, a value in 0..1 (clamped), then
    // the block ranges. `timeOf` gets pixel indices.
    template <class F>
    void fill(F timeOf) {
        for (int y = 0; y < height_; ++y) {
            std::uint16_t* out = row(y);
            for (int x = 0; x < width_; ++x) out[x] = quantize(timeOf(x, y));
        }
        finish();
    }

    // Call after writing times through row() directly.
    void finish();

    // Copies from `to` into `canvas` (views of the map's size) every pixel revealed
    // between progress `previous` and `progress`; returns the bounding rectangle of
    // the blocks it visited (empty when nothing changed).
    Rect reveal(const BitmapView& canvas, const BitmapView& to, int previous, int progress) const;

    // The level below which pixels show the target at `progress` (0..100).
    static std::uint32_t level(int progress) {
        return static_cast<std::uint32_t>(progress) * 65536u / 100u;
    }

    static std::uint16_t quantize(double t) {
        if (!(t > 0)) return 0;
        if (t >= 1) return 65535;
        return static_cast<std::uint16_t>(t * 65535.0);
    }

private:
    int width_ = 0;
    int height_ = 0;
    int blocksX_ = 0;
    int blocksY_ = 0;
    std::vector<std::uint16_t> times_;
    std::vector<std::uint16_t> blockMin_;
    std::vector<std::uint16_t> blockMax_;
};

}  // namespace ssaver
