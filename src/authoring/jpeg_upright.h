#pragma once
// Turns a JPEG file upright without decoding it: the transform moves and
// mirrors the 8x8 blocks of DCT coefficients, so no pixel of the picture is
// coded again and nothing is lost to a second compression.
//
// Where the picture's width or height is not a whole number of blocks (the
// MCU: 8 or 16 pixels, by the chroma subsampling), the partial blocks on an
// edge that the turn moves to the top or left cannot be placed; they are
// trimmed off, so the result can be up to 15 pixels narrower or lower than
// the picture. Every remaining pixel keeps its coefficients.
//
// The file's other segments (EXIF, ICC, comments) are kept; the EXIF
// orientation is set to 1, so no viewer turns the picture a second time.
#include <string>
#include <string_view>

namespace ssaver {

// The JPEG file `jpeg` with its EXIF orientation (2..8) applied. Raises
// AppError("cannot turn the picture upright: <reason>") when the library
// refuses the file.
std::string turnJpegUpright(std::string_view jpeg, int orientation);

}  // namespace ssaver
