#pragma once
// Where the component's pictures stand in its area, and drawing them there: each
// picture at its own size, centred, its left edge at (area width - picture width)
// / 2 truncated toward zero (likewise the top), cut off where it overhangs.
#include <cstdint>

#include "imaging/frame.h"
#include "base/rect.h"

namespace ssaver {

// The rectangle a picture of the given size takes in the area (may overhang it).
Rect centredPlace(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);

// Fills the whole view with a colour given as 0x00BBGGRR.
void fillWithColor(const FrameView& dst, std::uint32_t colorRef);

// Draws the visible part of `picture` centred in `dst`; an empty picture draws nothing.
void drawCentred(const FrameView& dst, const Frame& picture);

// The resting image: the colour, the background picture centred on it and the
// picture centred on that. Each pixel is written once, by what shows there, so
// a picture that fills the area costs one copy rather than a fill and two copies.
void drawResting(const FrameView& dst, std::uint32_t colorRef, const Frame& background, const Frame& picture);

}  // namespace ssaver
