#pragma once
// A picture compressed as a baseline JPEG file for a data folder.
#include "imaging/bitmap.h"

#include <string>

namespace ssaver {

// `quality` 1..100, as libjpeg's scale; colour is subsampled 2x2 (4:2:0), as
// cameras store photos. Raises AppError("cannot compress the picture: ...").
std::string encodeJpeg(const Bitmap& picture, int quality);

}  // namespace ssaver
