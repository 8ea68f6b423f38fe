// The JPEG conversion on any bytes: AppError "JPEG error #<n>" or a picture
// within the picture limit, never a crash or an escape of the library's longjmp.
#include "base/error.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"
#include "imaging/picture_limit.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ssaver;
    try {
        const Bitmap picture = decodeJpeg(std::string_view(reinterpret_cast<const char*>(data), size));
        if (!withinPictureLimit(static_cast<std::uint64_t>(picture.width()), static_cast<std::uint64_t>(picture.height())))
            std::abort();
    } catch (const AppError&) {
    }
    return 0;
}
