#pragma once
// Turns a picture's pixels upright by the EXIF orientation its camera recorded
// (imaging/exif_orientation.h): exact, pixel for pixel.
#include "imaging/bitmap.h"

namespace ssaver {

// Orientations 5 to 8 swap width and height.
bool orientationSwapsSides(int orientation);

// The picture as it should be seen. Orientation 1 and values outside 1..8
// give a copy.
Bitmap uprightPixels(const Bitmap& stored, int orientation);

}  // namespace ssaver
