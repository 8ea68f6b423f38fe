#pragma once
// What an effect is: a routine that draws one step of a transition, given how far
// the transition has come, from the starting image to the target, into the canvas.
// Effects never block and never allocate while drawing; whatever they need per
// transition (a reveal order, a random permutation) is made by `prepare` at start.
#include <cstdint>
#include <vector>

#include "imaging/bitmap.h"
#include "transition/rect.h"
#include "transition/reveal_map.h"

namespace ssaver {

// Per-transition working data of an effect, sized for the effect's area.
struct EffectScratch {
    int width = 0;
    int height = 0;
    std::uint32_t seed = 0;        // equal seeds give equal random effects
    std::uint32_t background = 0;  // the component's colour, 0x00BBGGRR
    RevealMap map;
    std::vector<std::uint32_t> ranks;   // random orders of blocks or bars
    std::vector<int> columns;           // source byte offsets of a scaled row
    std::vector<std::uint8_t> colorRow; // one row of a single colour
    std::vector<std::uint8_t> workRow;  // one row of the effect's own making
    std::vector<std::uint32_t> sums;    // colour sums of one row of mosaic cells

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
struct EffectFrame {
    BitmapView canvas;
    BitmapView from;
    BitmapView to;
    int progress = 0;  // 0..100; 100 must leave the canvas equal to `to`
    int previous = 0;  // progress of what the canvas shows now (== progress on the starting frame)
    EffectScratch* scratch = nullptr;

    double t() const { return progress / 100.0; }
    double previousT() const { return previous / 100.0; }
    Rect area() const { return {0, 0, canvas.width, canvas.height}; }
};

struct Effect {
    const char* name;
    void (*prepare)(EffectScratch&);      // null when the effect needs nothing
    Rect (*draw)(const EffectFrame&);     // returns the part of the canvas it changed
};

}  // namespace ssaver
