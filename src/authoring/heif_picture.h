#pragma once
// HEIF and HEIC pictures (a phone's photos) through libheif and its libde265
// decoder. The container carries its own rotation and mirroring ("irot",
// "imir"), which the decoder applies: the picture comes out upright, and the
// EXIF orientation inside it, which describes the stored pixels before those
// transformations, must not be applied again.
#include "imaging/bitmap.h"

#include <optional>
#include <string>
#include <string_view>

namespace ssaver {

// The primary picture of the file, upright. Raises AppError
// "not a HEIF picture the helper can read (<the library's reason>)", also for
// a picture past the readers' limit (imaging/picture_limit.h).
Bitmap decodeHeif(std::string_view bytes);

// The TIFF structure of the primary picture's EXIF block, or nullopt when it
// has none or the file is not HEIF.
std::optional<std::string> heifExifTiff(std::string_view bytes);

}  // namespace ssaver
