/*
 * Maps the orientation to a TurboJPEG operation, runs it on the compressed data, and patches the
 * orientation value in the copy that comes back.
 */
#include "authoring/jpeg_upright.h"

#include "authoring/turbo_jpeg_handle.h"
#include "imaging/exif_orientation.h"

namespace ssaver {

namespace {

// 1 and values outside 2..8 end in no turn; 6, for example, becomes a clockwise quarter turn.
int transformFor(int orientation) {
    switch (orientation) {
    case 2: return TJXOP_HFLIP;
    case 3: return TJXOP_ROT180;
    case 4: return TJXOP_VFLIP;
    case 5: return TJXOP_TRANSPOSE;
    case 6: return TJXOP_ROT90;
    case 7: return TJXOP_TRANSVERSE;
    case 8: return TJXOP_ROT270;
    default: return TJXOP_NONE;
    }
}

}  // namespace

std::string turnJpegUpright(std::string_view jpeg, int orientation) {
    const char* const what = "cannot turn the picture upright";
    TurboJpegHandle handle(tjInitTransform());
    if (!handle) throw AppError(std::string(what) + ": " + tjGetErrorStr2(nullptr));
    tjtransform transform{};
    transform.op = transformFor(orientation);
    // Without this option, partial blocks that cannot be moved would stay unturned along an edge.
    transform.options = TJXOPT_TRIM;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const int failed = tjTransform(handle.get(), reinterpret_cast<const unsigned char*>(jpeg.data()),
                                   static_cast<unsigned long>(jpeg.size()), 1, &out, &outSize, &transform, 0);
    TurboJpegBuffer owned(out);
    if (failed) raiseTurboJpegError(handle.get(), what);
    std::string result(reinterpret_cast<const char*>(out), outSize);
    // The segments were copied as they were, the old orientation with them.
    if (const auto tag = findExifOrientation(result)) {
        // The value is two bytes in the tag's own byte order: 1 is 00 01 big-endian, 01 00
        // little-endian.
        result[tag->offset] = tag->bigEndian ? '\0' : '\1';
        result[tag->offset + 1] = tag->bigEndian ? '\1' : '\0';
    }
    return result;
}

}  // namespace ssaver
