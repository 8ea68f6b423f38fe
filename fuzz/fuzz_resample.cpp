// The resampler with fuzzed sizes (each 1..300) and pixels. The pictures are
// packed without row padding in buffers of exactly their size, so a read or
// write one byte beyond a picture is caught by AddressSanitizer.
#include "imaging/resample.h"

#include <cstdint>
#include <vector>

namespace {

int sizeFrom(const std::uint8_t* bytes) { return 1 + (bytes[0] | bytes[1] << 8) % 300; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ssaver;
    if (size < 8) return 0;
    const int sourceWidth = sizeFrom(data), sourceHeight = sizeFrom(data + 2);
    const int targetWidth = sizeFrom(data + 4), targetHeight = sizeFrom(data + 6);
    data += 8;
    size -= 8;

    std::vector<std::uint8_t> source(static_cast<std::size_t>(sourceWidth) * 3 * sourceHeight);
    for (std::size_t i = 0; i < source.size() && size > 0; ++i) source[i] = data[i % size];
    std::vector<std::uint8_t> target(static_cast<std::size_t>(targetWidth) * 3 * targetHeight);

    resampleBSpline(BitmapView{source.data(), sourceWidth, sourceHeight, sourceWidth * 3},
                    BitmapView{target.data(), targetWidth, targetHeight, targetWidth * 3});
    return 0;
}
