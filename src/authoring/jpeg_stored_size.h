#pragma once
// A JPEG file's size as stored (before any EXIF orientation turns it), read
// from its header alone.
#include "authoring/slide_picture.h"

#include <optional>
#include <string_view>

namespace ssaver {

// Empty when the bytes do not begin a JPEG file TurboJPEG can read.
std::optional<PictureSize> jpegStoredSize(std::string_view bytes);

}  // namespace ssaver
