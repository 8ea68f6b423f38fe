/*
 * Decodes the primary picture of a HEIF file into a Bitmap, or takes out its EXIF data, with
 * libheif. Both entry points first go through primaryPicture, which parses the bytes in the
 * caller's context and gives a handle into it. A failure reported by libheif becomes an AppError
 * in check; decodeHeif lets it out, while heifExifTiff turns it into an empty result.
 */
#include "authoring/heif_picture.h"

#include "base/error.h"
#include "imaging/bmp_file.h"
#include "imaging/picture_limit.h"

#include <libheif/heif.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace ssaver {

namespace {

// One deleter serves the three C types: unique_ptr picks the overload by its pointer's type, and
// does not call it for null.
struct HeifFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
    void operator()(heif_image* image) const { heif_image_release(image); }
};
using HeifContext = std::unique_ptr<heif_context, HeifFree>;
using HeifHandle = std::unique_ptr<heif_image_handle, HeifFree>;
using HeifImage = std::unique_ptr<heif_image, HeifFree>;

[[noreturn]] void unreadable(const std::string& reason) {
    throw AppError("not a HEIF picture the helper can read (" + reason + ")");
}

void check(const heif_error& error) {
    if (error.code != heif_error_Ok) unreadable(error.message ? error.message : "unknown error");
}

// The file's primary picture. The context must outlive the handle.
HeifHandle primaryPicture(std::string_view bytes, HeifContext& context) {
    context.reset(heif_context_alloc());
    if (!context) unreadable("out of memory");
    // The library keeps pointing into bytes, so the caller's buffer must stay in place until the
    // context is gone.
    check(heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr));
    heif_image_handle* handle = nullptr;
    check(heif_context_get_primary_image_handle(context.get(), &handle));
    return HeifHandle(handle);
}

}  // namespace

Bitmap decodeHeif(std::string_view bytes) {
    // Declared before the handle, so that it is destroyed after it.
    HeifContext context;
    const HeifHandle handle = primaryPicture(bytes, context);
    const int width = heif_image_handle_get_width(handle.get()), height = heif_image_handle_get_height(handle.get());
    // Must come before the casts below, which would turn a negative size into a huge one.
    if (width <= 0 || height <= 0) unreadable("no picture");
    // The handle's size is the picture's after its transformations, which
    // keep its number of pixels.
    if (!withinPictureLimit(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)))
        unreadable("picture too large");

    heif_image* decoded = nullptr;
    check(heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr));
    const HeifImage image(decoded);
    // The loop goes by the decoded image's own size, so that it stays inside the plane.
    const int outWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int outHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* in = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!in || outWidth <= 0 || outHeight <= 0) unreadable("no pixels decoded");

    Bitmap picture(outWidth, outHeight);
    for (int y = 0; y < outHeight; ++y) {
        // Rows may be padded, so each starts at a multiple of the stride rather than of 3 *
        // outWidth; the wider type keeps the product from overflowing an int.
        const std::uint8_t* rgb = in + static_cast<std::ptrdiff_t>(y) * stride;
        std::uint8_t* out = picture.row(y);
        for (int x = 0; x < outWidth; ++x, rgb += 3, out += 3) {
            // libheif gives red, green, blue; the Bitmap holds blue first.
            out[0] = rgb[2];
            out[1] = rgb[1];
            out[2] = rgb[0];
        }
    }
    return picture;
}

std::optional<std::string> heifExifTiff(std::string_view bytes) {
    try {
        HeifContext context;
        const HeifHandle handle = primaryPicture(bytes, context);
        heif_item_id id = 0;
        if (heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), "Exif", &id, 1) < 1) return std::nullopt;
        std::vector<char> block(heif_image_handle_get_metadata_size(handle.get(), id));
        if (block.size() < 4) return std::nullopt;
        check(heif_image_handle_get_metadata(handle.get(), id, block.data()));
        // The block starts with the TIFF header's distance from the end of these four bytes.
        const std::uint32_t skip = static_cast<std::uint32_t>(static_cast<unsigned char>(block[0])) << 24 |
                                   static_cast<std::uint32_t>(static_cast<unsigned char>(block[1])) << 16 |
                                   static_cast<std::uint32_t>(static_cast<unsigned char>(block[2])) << 8 |
                                   static_cast<unsigned char>(block[3]);
        // At least four bytes are there, so the subtraction cannot wrap. In a block of 104 bytes
        // with a distance of 6, the TIFF data starts at byte 10 and is 94 bytes long.
        if (skip > block.size() - 4) return std::nullopt;
        return std::string(block.begin() + 4 + skip, block.end());
    } catch (const AppError&) {
        return std::nullopt;
    }
}

}  // namespace ssaver
