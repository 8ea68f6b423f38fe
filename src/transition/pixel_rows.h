#pragma once
// The row loops every effect is built from: copies, shifted copies, blends and
// nearest-pixel scaling of 24-bit views. None of them allocates.
#include <cstddef>
#include <cstdint>

#include "imaging/bitmap.h"
#include "base/rect.h"

namespace ssaver {

// The part of `view` inside `r`, which must lie within the view.
inline BitmapView subView(const BitmapView& view, const Rect& r) {
    if (r.empty()) return {};
    return {view.pixel(r.left, r.top), r.width(), r.height(), view.stride};
}

// Copies the pixels of `r` from `src` to the same place in `dst` (views of one size).
void copyRect(const BitmapView& dst, const BitmapView& src, const Rect& r);

// Fills `r` of `dst` with the pixels of `src` moved by (dx, dy): dst(x, y) =
// src(x - dx, y - dy). `r` must lie within dst and its source within src.
void copyShifted(const BitmapView& dst, const Rect& r, const BitmapView& src, int dx, int dy);

// out = (a * (256 - weight) + b * weight + 128) >> 8 byte by byte; weight 0..256,
// so weight 256 gives b exactly. The loop is written for the compiler to vectorise.
void blendBytes(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b,
                std::size_t count, unsigned weight);

// Blends two views of one size into `dst` over rectangle `r`.
void blendRect(const BitmapView& dst, const BitmapView& a, const BitmapView& b, const Rect& r,
               unsigned weight);

// Blends `a` with a row of one colour (`colorRow`, at least a row of dst long) over `r`.
void blendRectWithRow(const BitmapView& dst, const BitmapView& a, const std::uint8_t* colorRow,
                      const Rect& r, unsigned weight);

// Fills `r` of dst from a row of one colour.
void fillRectFromRow(const BitmapView& dst, const std::uint8_t* colorRow, const Rect& r);

// Draws all of `src` scaled to `r` of `dst` (nearest pixel), writing only the rows
// rowBegin..rowEnd - 1 of dst. `columns` holds at least r.width() entries of
// scratch space.
void drawScaled(const BitmapView& dst, const Rect& r, const BitmapView& src, int* columns, int rowBegin,
                int rowEnd);

// Weight 0..256 for progress t in 0..1 (1 gives 256 exactly).
unsigned blendWeight(double t);

}  // namespace ssaver
