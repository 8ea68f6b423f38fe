#pragma once
// The blend's row loops, one per instruction set, each in the file named for
// it and each giving the bytes of blendPixels (pixel_rows.h), which draws with
// the widest the processor runs (row_loop_choice.h).
//
// Each 16-bit lane holds one colour byte's sum a * (256 - w) + b * w + 128
// (at most 65408): the even bytes masked in place, the odd ones shifted down,
// so no unpacking is needed; the high byte of each sum is the result.
#include <cstddef>
#include <cstdint>

namespace ssaver {

using BlendRow = void (*)(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                          unsigned weight);

// One byte at a time: every processor, and the tails of the vector loops.
void blendRowPlain(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                   unsigned weight);

// Four pixels a step (SSE2, which every build for these processors assumes).
void blendRowSse2(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                  unsigned weight);
// Eight pixels a step, for processors with AVX2 only.
void blendRowAvx2(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                  unsigned weight);

}  // namespace ssaver
