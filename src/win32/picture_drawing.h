#pragma once
// The program's pictures (24-bit top-down Bitmaps) on a device context.
#include "imaging/bitmap.h"

#include <windows.h>

namespace ssaver::win32 {

// Copies the picture's pixels to (x, y) of `dc`, unscaled; an empty picture draws nothing.
void drawPicture(HDC dc, const Bitmap& picture, int x = 0, int y = 0);

}  // namespace ssaver::win32
