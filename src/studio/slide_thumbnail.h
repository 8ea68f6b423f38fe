#pragma once
// A slide's small picture for the studio's list: the picture as the show
// will show it (a photo turned upright by its EXIF orientation, a HEIF photo
// by its container, a PNG over the show's background), fitted inside a box of
// a few dozen pixels. A JPEG photo decodes straight to near that size by the
// library's DCT scaling and is rescaled strip by strip as it decodes, so even
// a 12-megapixel photo takes a fraction of its full decode and is never held
// whole; the other kinds decode whole and are rescaled after.
#include "authoring/slide_picture.h"
#include "imaging/bitmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ssaver {

// Of the picture file `bytes` of the given kind (not Other). Raises AppError
// with the decoder's reason when the picture does not decode, and for a JPEG
// file cut short, as the maker refuses them.
Bitmap slideThumbnail(std::string_view bytes, PictureKind kind, PictureSize box, std::uint32_t background = 0);

// Of a JPEG photo decoded already at a reduced size, as stored: fitted and
// turned upright by the photo's EXIF orientation. Nothing when that size is
// under twice the thumbnail's, which the file itself gives sharper.
std::optional<Bitmap> slideThumbnailOfDecoded(const Bitmap& decoded, int orientation, PictureSize box);

// Of the picture file at `path`, of the kind its name says; a file that
// cannot be read raises InOutError, one of no picture kind AppError.
Bitmap slideThumbnailOf(const std::string& path, PictureSize box, std::uint32_t background = 0);

}  // namespace ssaver
