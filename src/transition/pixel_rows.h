#pragma once
// The row loops every effect is built from: copies, shifted copies, blends and
// nearest-pixel scaling of 32-bit frames. None of them allocates.
#include <cstddef>
#include <cstdint>

#include "base/rect.h"
#include "imaging/frame.h"

namespace ssaver {

// The part of `view` inside `r`, which must lie within the view.
inline FrameView subView(const FrameView& view, const Rect& r) {
    if (r.empty()) return {};
    return {view.row(r.top) + r.left, r.width(), r.height(), view.stride};
}

// Copies the pixels of `r` from `src` to the same place in `dst` (views of one size).
void copyRect(const FrameView& dst, const FrameView& src, const Rect& r);

// Fills `r` of `dst` with the pixels of `src` moved by (dx, dy): dst(x, y) =
// src(x - dx, y - dy). `r` must lie within dst and its source within src.
void copyShifted(const FrameView& dst, const Rect& r, const FrameView& src, int dx, int dy);

// out = (a * (256 - weight) + b * weight + 128) >> 8 for each colour byte of
// `count` pixels; weight 0..256, so weight 256 gives b exactly. The unused byte
// stays zero where it is zero in both.
void blendPixels(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                 unsigned weight);

// Blends two views of one size into `dst` over rectangle `r`.
void blendRect(const FrameView& dst, const FrameView& a, const FrameView& b, const Rect& r, unsigned weight);

// Blends `a` with a row of one colour (`colorRow`, at least a row of dst long) over `r`.
void blendRectWithRow(const FrameView& dst, const FrameView& a, const std::uint32_t* colorRow, const Rect& r,
                      unsigned weight);

// Fills `r` of dst from a row of one colour.
void fillRectFromRow(const FrameView& dst, const std::uint32_t* colorRow, const Rect& r);

// Draws all of `src` scaled to `r` of `dst` (nearest pixel), writing only the rows
// rowBegin..rowEnd - 1 of dst. `columns` holds at least r.width() entries of
// scratch space.
void drawScaled(const FrameView& dst, const Rect& r, const FrameView& src, int* columns, int rowBegin, int rowEnd);

// Weight 0..256 for progress t in 0..1 (1 gives 256 exactly).
unsigned blendWeight(double t);

}  // namespace ssaver
