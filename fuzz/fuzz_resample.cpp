// The resampler with fuzzed sizes (each 1..300) and pixels, in every flavour of
// its row loops this processor runs. The pictures are packed without row
// padding in buffers of exactly their size, so a read or write one byte beyond
// a picture is caught by AddressSanitizer; a flavour whose bytes differ from
// the plain loops' stops the run as a finding.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imaging/resample_rows.h"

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
    const BitmapView sourceView{source.data(), sourceWidth, sourceHeight, sourceWidth * 3};
    const std::size_t targetBytes = static_cast<std::size_t>(targetWidth) * 3 * targetHeight;

    std::vector<std::uint8_t> plain(targetBytes);
    resampleBSplineWith(kPlainRowLoops, sourceView, BitmapView{plain.data(), targetWidth, targetHeight, targetWidth * 3});
    for (const ResampleRowLoops* loops : availableRowLoops()) {
        std::vector<std::uint8_t> target(targetBytes);
        resampleBSplineWith(*loops, sourceView, BitmapView{target.data(), targetWidth, targetHeight, targetWidth * 3});
        if (target != plain) std::abort();
    }
    return 0;
}
