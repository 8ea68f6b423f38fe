/*
 * Compresses a bitmap by handing its rows to TurboJPEG as blue-green-red triples with their
 * stride, then copies the result into a string.
 */
#include "authoring/jpeg_encode.h"

#include "authoring/turbo_jpeg_handle.h"

namespace ssaver {

std::string encodeJpeg(const Bitmap& picture, int quality) {
    const char* const what = "cannot compress the picture";
    TurboJpegHandle handle(tjInitCompress());
    if (!handle) throw AppError(std::string(what) + ": " + tjGetErrorStr2(nullptr));
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const int failed = tjCompress2(handle.get(), picture.data(), picture.width(), static_cast<int>(picture.stride()),
                                   picture.height(), TJPF_BGR, &out, &outSize, TJSAMP_420, quality, 0);
    // Takes over the buffer before the failure test, so it is also released when the next line
    // throws.
    TurboJpegBuffer owned(out);
    if (failed) raiseTurboJpegError(handle.get(), what);
    return std::string(reinterpret_cast<const char*>(out), outSize);
}

}  // namespace ssaver
