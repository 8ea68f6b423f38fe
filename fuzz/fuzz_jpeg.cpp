// The JPEG conversion on any bytes: AppError "JPEG error #<n>" or a picture
// within kMaxBitmapBytes, never a crash or an escape of the library's longjmp.
#include "base/error.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ssaver;
    try {
        const Bitmap picture = decodeJpeg(std::string_view(reinterpret_cast<const char*>(data), size));
        const std::uint64_t bytes =
            static_cast<std::uint64_t>(picture.stride()) * static_cast<std::uint64_t>(picture.height());
        if (bytes > kMaxBitmapBytes) std::abort();
    } catch (const AppError&) {
    }
    return 0;
}
