#pragma once
// The order in which a "reveal" effect uncovers the new picture. Every pixel of
// the effect's area gets a time t in 0..1 and with it the first progress, 1..100,
// at which it shows the target. The map is made once per transition; a step then
// copies the pixels whose progress falls after the previous step's and not after
// its own, and skips blocks of 16x32 pixels that hold none (narrow, because
// stripes a few pixels wide are a common shape of change). Maps whose rows (or
// columns) are each of one progress, as in wipes, splits and blinds, copy just the
// rows (or column spans) of the step.
//
// The map keeps that progress in one byte per pixel; the step's row loop widens
// it to a mask per 32-bit pixel, a plain select that the compiler vectorises.
#include <cstdint>
#include <vector>

#include "imaging/frame.h"
#include "base/helper_thread.h"
#include "base/rect.h"

namespace ssaver {

class RevealMap {
public:
    static constexpr int kBlockWidth = 16;
    static constexpr int kBlock = 32;  // block height

    // Sizes the map for an area (allocates; call at the start of a transition).
    void resize(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Lends fill() a helper thread to compute half of the rows on (null: none)
    // for this object's life. The map travels between threads inside
    // EffectScratch, and a helper it kept could be used from a thread that
    // does not own it, at the same time as its owner.
    class HelperLoan {
    public:
        HelperLoan(RevealMap& map, HelperThread* helper) : map_(map) { map_.helper_ = helper; }
        ~HelperLoan() { map_.helper_ = nullptr; }
        HelperLoan(const HelperLoan&) = delete;
        HelperLoan& operator=(const HelperLoan&) = delete;

    private:
        RevealMap& map_;
    };

    // Sets every pixel's time from `timeOf(x, y)`, a value in 0..1 (clamped), then
    // the block ranges. `timeOf` gets pixel indices; it may be called from two
    // threads at once, so it must only read what it captures.
    template <class F>
    void fill(F timeOf) {
        struct Job {
            RevealMap* map;
            F* timeOf;
        };
        Job job{this, &timeOf};
        auto half = [](void* context, int which) {
            auto* j = static_cast<Job*>(context);
            const int split = j->map->height_ / 2;
            j->map->fillRows(*j->timeOf, which ? split : 0, which ? j->map->height_ : split);
        };
        if (helper_)
            helper_->runHalves(half, &job);
        else
            fillRows(timeOf, 0, height_);
        finish();
    }

    // Copies from `to` into `canvas` (views of the map's size) every pixel revealed
    // after progress `previous` up to `progress`; returns the bounding rectangle of
    // the blocks it visited (empty when nothing changed).
    // Only rows rowBegin..rowEnd - 1 are written. `spans` is scratch space of at
    // least width + 2 entries, not shared with another thread.
    Rect reveal(const FrameView& canvas, const FrameView& to, int previous, int progress, int rowBegin,
                int rowEnd, int* spans) const;

    // The progress 1..100 from which a pixel of time t shows the target: time is
    // cut into 65536 levels and progress p shows the levels below p * 65536 / 100.
    static std::uint8_t progressFor(double t) {
        std::uint32_t level = 0;
        if (t >= 1)
            level = 65535;
        else if (t > 0)
            level = static_cast<std::uint32_t>(t * 65535.0);
        return static_cast<std::uint8_t>(level * 100 / 65536 + 1);
    }

private:
    template <class F>
    void fillRows(F& timeOf, int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            std::uint8_t* out = row(y);
            for (int x = 0; x < width_; ++x) out[x] = progressFor(timeOf(x, y));
        }
    }
    std::uint8_t* row(int y) { return steps_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint8_t* row(int y) const { return steps_.data() + static_cast<std::size_t>(y) * width_; }
    void finish();
    Rect revealRows(const FrameView& canvas, const FrameView& to, int lo, int hi, int rowBegin, int rowEnd) const;
    Rect revealColumns(const FrameView& canvas, const FrameView& to, int lo, int hi, int rowBegin, int rowEnd,
                       int* spans) const;

    int width_ = 0;
    int height_ = 0;
    int blocksX_ = 0;
    int blocksY_ = 0;
    std::vector<std::uint8_t> steps_;     // per pixel: progress from which it shows the target
    std::vector<std::uint8_t> blockMin_;
    std::vector<std::uint8_t> blockMax_;
    std::vector<std::uint8_t> rowMin_, rowMax_;
    std::vector<std::uint8_t> columnMin_, columnMax_;
    bool uniformRows_ = false;     // every row of one progress
    bool uniformColumns_ = false;  // every column of one progress
    bool speckled_ = false;        // steps at random from pixel to pixel (a dissolve)
    HelperThread* helper_ = nullptr;  // lent by a HelperLoan
};

}  // namespace ssaver
