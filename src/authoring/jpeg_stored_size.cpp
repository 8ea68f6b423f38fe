/*
 * Asks TurboJPEG to parse the header alone, so no pixel is decoded; a decompressor that could not
 * be made and a header it refuses both give an empty result.
 */
#include "authoring/jpeg_stored_size.h"

#include "authoring/turbo_jpeg_handle.h"

namespace ssaver {

std::optional<PictureSize> jpegStoredSize(std::string_view bytes) {
    TurboJpegHandle handle(tjInitDecompress());
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (!handle || tjDecompressHeader3(handle.get(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<unsigned long>(bytes.size()), &width, &height, &subsampling,
                                       &colourspace) != 0)
        return std::nullopt;
    return PictureSize{width, height};
}

}  // namespace ssaver
