// The Windows bitmap reader on any bytes: it either raises AppError or returns
// a picture within the memory bound the file format reader promises.
#include "base/error.h"
#include "imaging/bmp_file.h"
#include "imaging/picture_limit.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ssaver;
    try {
        const Bitmap picture = decodeBmp(std::string_view(reinterpret_cast<const char*>(data), size));
        if (picture.empty()) std::abort();
        if (!withinPictureLimit(static_cast<std::uint64_t>(picture.width()), static_cast<std::uint64_t>(picture.height())))
            std::abort();
    } catch (const AppError&) {
    }
    return 0;
}
