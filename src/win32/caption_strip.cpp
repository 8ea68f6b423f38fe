#include "win32/caption_strip.h"

#include "base/device_pixels.h"

namespace ssaver::win32 {

namespace {
constexpr int kStripFontHeight = -16;  // designed pixels
}  // namespace

UniqueFont captionStripFont(int dpi) {
    return UniqueFont(CreateFontA(toDevicePixels(kStripFontHeight, dpi), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                                  ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  DEFAULT_PITCH | FF_SWISS, "Arial"));
}

}  // namespace ssaver::win32
