/*
 * Hands a Bitmap's rows to GDI straight from its own memory, without a memory DC in between.
 */
#include "win32/picture_drawing.h"

#include "win32/gdi.h"

namespace ssaver::win32 {

void drawPicture(HDC dc, const Bitmap& picture, int x, int y) {
    if (picture.empty()) return;
    const BITMAPINFO info = topDownBitmapInfo(picture.width(), picture.height());
    // Start scan 0 with height scans sends the whole picture.
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(picture.width()), static_cast<DWORD>(picture.height()), 0, 0, 0,
                      static_cast<UINT>(picture.height()), picture.data(), &info, DIB_RGB_COLORS);
}

}  // namespace ssaver::win32
