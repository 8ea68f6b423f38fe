#pragma once
// PNG pictures into 24-bit bitmaps for a data folder. Every PNG colour type and
// bit depth is read; 16-bit samples keep their high 8 bits, as the screen shows
// 8. Transparent and translucent pixels are blended over the show's background
// colour, which is what the screen would show behind them.
#include "imaging/bitmap.h"

#include <cstdint>
#include <string_view>

namespace ssaver {

// `background` is a Windows colour value (red + green * 256 + blue * 65536).
// Raises AppError("not a PNG picture (<reason>)") for a file that does not
// decode, and "PNG picture too large" before decoding one past the readers' limit
// (imaging/picture_limit.h).
Bitmap decodePng(std::string_view bytes, std::uint32_t background);

}  // namespace ssaver
