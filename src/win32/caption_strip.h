#pragma once
// The show's caption strip, as the show window draws it and the studio's
// preview shows it: a panel across the top of the show, of this height, its
// text in this font.
#include "win32/gdi.h"

namespace ssaver::win32 {

constexpr int kCaptionStripHeight = 25;  // designed pixels

// Bold Arial of the strip, at `dpi`.
UniqueFont captionStripFont(int dpi);

}  // namespace ssaver::win32
