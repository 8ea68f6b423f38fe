/*
 * Decodes a PNG held in memory with stb_image, compiled into this file for PNG alone, and flattens
 * it over a background colour. decodePng reads the header first, checks the size it states, and
 * only then decodes to four channels and blends each pixel into the 24-bit bitmap.
 */
#include "authoring/png_picture.h"

#include "base/error.h"
#include "imaging/bmp_file.h"
#include "imaging/picture_limit.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace ssaver {

namespace {

struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

// Adding 127 before the division rounds to the nearest value. Alpha 255 gives `value` and alpha 0
// gives `behind` exactly; 200 over 100 at alpha 128 gives 38427 / 255 = 150.
std::uint8_t blend(unsigned value, unsigned behind, unsigned alpha) {
    return static_cast<std::uint8_t>((value * alpha + behind * (255 - alpha) + 127) / 255);
}

}  // namespace

Bitmap decodePng(std::string_view bytes, std::uint32_t background) {
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw AppError("not a PNG picture (file too large)");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, size, &width, &height, &channels))
        throw AppError(std::string("not a PNG picture (") + stbi_failure_reason() + ")");
    if (!withinPictureLimit(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)))
        throw AppError("PNG picture too large");
    // The last argument asks for four channels whatever the file holds, so the loop can step 4
    // bytes a pixel.
    std::unique_ptr<stbi_uc, StbFree> rgba(stbi_load_from_memory(data, size, &width, &height, &channels, 4));
    if (!rgba) throw AppError(std::string("not a PNG picture (") + stbi_failure_reason() + ")");

    const unsigned backRed = background & 0xFF, backGreen = background >> 8 & 0xFF, backBlue = background >> 16 & 0xFF;
    Bitmap picture(width, height);
    const stbi_uc* in = rgba.get();
    for (int y = 0; y < height; ++y) {
        // Asked for anew on each row, so nothing here relies on the rows lying back to back.
        std::uint8_t* out = picture.row(y);
        for (int x = 0; x < width; ++x, in += 4, out += 3) {
            // The decoder gives red, green, blue, alpha; the bitmap takes blue first.
            out[0] = blend(in[2], backBlue, in[3]);
            out[1] = blend(in[1], backGreen, in[3]);
            out[2] = blend(in[0], backRed, in[3]);
        }
    }
    return picture;
}

}  // namespace ssaver
