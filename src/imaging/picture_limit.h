#pragma once
// The largest picture the readers (bitmap and JPEG) accept, refused from its
// header before its pixels get memory.
//
// Measured with a 32-bit build under Wine (2 GiB of address space, the
// program not large-address-aware): beside seven 3840x2160 frames of 32-bit
// pixels (a show's canvas; its resting, background and next pictures; the
// transition's start, end and working copies), the largest free block was
// 598 MiB and 1744 MiB were free in all. The costliest load of a picture of n
// pixels holds four blocks at once: the resting picture (4n bytes), a whole
// 32-bit bitmap file (4n), its 24-bit decode (3n) and the frame it widens into
// (4n); those fitted up to 85 million pixels. The limit leaves a quarter of
// that for the rest of the process (its libraries, the music, a fragmented heap).
#include <cstdint>

namespace ssaver {

constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{64} << 20;  // 8192 x 8192

// Whether a picture of that size is within the limit (sizes of 0 are).
constexpr bool withinPictureLimit(std::uint64_t width, std::uint64_t height) {
    return width <= kMaxPicturePixels && height <= kMaxPicturePixels && width * height <= kMaxPicturePixels;
}

}  // namespace ssaver
