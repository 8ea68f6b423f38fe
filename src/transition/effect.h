#pragma once
// What an effect is: a routine that draws one step of a transition, given how far
// the transition has come, from the starting image to the target, into the canvas.
// Effects never block and never allocate while drawing; whatever they need per
// transition (a reveal order, a random permutation) is made by `prepare` at start.
#include <cstdint>
#include <vector>

#include "imaging/frame.h"
#include "base/rect.h"
#include "transition/reveal_map.h"

namespace ssaver {

// Per-transition working data of an effect, sized for the effect's area.
struct EffectScratch {
    int width = 0;
    int height = 0;
    std::uint32_t seed = 0;        // equal seeds give equal random effects
    std::uint32_t background = 0;  // the component's colour as a COLORREF, 0x00BBGGRR
    RevealMap map;
    std::vector<std::uint32_t> ranks;   // random orders of blocks or bars
    // Square cells that each turn over whole: edge, cells per row, and for each
    // cell (row by row) the progress 1..100 from which it shows the target.
    int cell = 0;
    int cellColumns = 0;
    std::vector<std::uint8_t> cellSteps;
    std::vector<std::uint32_t> colorRow;  // one row of a single colour
    // Row buffers of each band that may be drawn at the same time (see EffectFrame).
    static constexpr int kBands = 2;
    std::vector<int> columns[kBands];            // source columns of a scaled row
    std::vector<std::uint32_t> workRow[kBands];  // one row of the effect's own making

    // Sizes the buffers every effect may use (not the map) and sets colorRow to
    // the background colour.
    void reset(int areaWidth, int areaHeight, std::uint32_t seedValue, std::uint32_t colorRef);
    // Sets colorRow to one colour given as 0x00BBGGRR.
    void setColorRow(std::uint32_t colorRef);
};

// One step to draw. `canvas`, `from` and `to` are views of one size: the part of
// the component's canvas where the new picture stands, the starting image of it
// and its target. The canvas holds exactly what the previous step drew (or the
// starting image before the first step).
//
// A step may be drawn in two bands of rows at once, on two threads: an effect
// works out its whole picture but writes only the rows rowBegin..rowEnd - 1, and
// uses only the band's own row buffers.
struct EffectFrame {
    FrameView canvas;
    FrameView from;
    FrameView to;
    int progress = 0;  // 1..100; 100 must leave the canvas equal to `to`
    int previous = 0;  // progress of what the canvas shows now, below `progress`
    EffectScratch* scratch = nullptr;
    int rowBegin = 0;
    int rowEnd = 0;
    int* columns = nullptr;          // the band's scratch.columns
    std::uint32_t* workRow = nullptr;  // the band's scratch.workRow

    // A frame of the whole canvas in one band.
    static EffectFrame whole(const FrameView& canvas, const FrameView& from, const FrameView& to, int progress,
                             int previous, EffectScratch& scratch) {
        return {canvas, from, to, progress, previous, &scratch, 0, canvas.height,
                scratch.columns[0].data(), scratch.workRow[0].data()};
    }

    double t() const { return progress / 100.0; }
    double previousT() const { return previous / 100.0; }
    Rect area() const { return {0, 0, canvas.width, canvas.height}; }
    // The part of `r` within this frame's band.
    Rect rows(const Rect& r) const { return intersect(r, {0, rowBegin, canvas.width, rowEnd}); }
};

struct Effect {
    const char* name;
    void (*prepare)(EffectScratch&);      // null when the effect needs nothing
    Rect (*draw)(const EffectFrame&);     // returns the part of the canvas it changed
};

}  // namespace ssaver
