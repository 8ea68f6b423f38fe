#pragma once
// Windows icon files (.ico): a directory of square pictures of several sizes,
// each stored as a device-independent bitmap of 32-bit pixels with its 1-bit
// transparency mask, which every Windows from 95 on reads. The screen saver's
// own icon and a show's icon are written here; the data-folder check reads a
// show's icon's directory back.
#include "imaging/bitmap.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ssaver {

// One square picture of an icon: 0xAARRGGBB words, top row first. A pixel of
// alpha 0 is transparent, and so set in the mask for the systems that draw
// without alpha.
struct IconImage {
    int size = 0;  // 1..256
    std::vector<std::uint32_t> pixels;
};

// The sizes Explorer, the taskbar, the Start menu and the display properties
// ask for, from the small one of a list up to a large tile.
inline const std::vector<int> kIconSizes{16, 24, 32, 48, 256};

// The whole .ico file of the images, in their order.
std::string encodeIcon(const std::vector<IconImage>& images);

// An icon of every kIconSizes size made from a picture: fitted inside each
// square with the show's B-spline resampler, centred, the rest transparent.
std::string iconFromPicture(const Bitmap& picture);

// One entry of an icon file's directory, as its header says it.
struct IconEntry {
    int width = 0;   // 256 where the directory's byte says 0
    int height = 0;
    int bitsPerPixel = 0;
    std::uint32_t bytes = 0;
    std::uint32_t offset = 0;
    bool png = false;  // the image is a PNG file (Vista's large icons), not a bitmap
};

// The directory of an icon file. Raises AppError naming what is wrong when it
// is no icon file, holds no image, or an entry's image lies outside the file
// or is neither a bitmap of the entry's size nor a PNG.
std::vector<IconEntry> readIconDirectory(std::string_view bytes);

}  // namespace ssaver
