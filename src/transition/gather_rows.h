#pragma once
// The nearest-pixel gather's row loops, one per instruction set, each in the
// file named for it and each giving dst[i] = src[columns[i]] for `count`
// pixels; drawScaled (pixel_rows.h) draws with the widest the processor runs
// (row_loop_choice.h). `columns` never decreases along a row, as a
// scaling's source columns do, and every entry lies in 0..srcWidth - 1.
//
// Streaming stores are weakly ordered, so whoever draws with these loops ends
// its drawing with an sfence before handing the frame on.
#include <cstddef>
#include <cstdint>

namespace ssaver {

// Rows from this many pixels on are written with streaming stores.
constexpr std::size_t kStreamPixels = 512;

using GatherRow = void (*)(std::uint32_t* dst, const std::uint32_t* src, int srcWidth, const int* columns,
                           std::size_t count);

// One pixel at a time (four to a streamed store where SSE2 is there): every
// processor, and the last few pixels of the vector loop's rows.
void gatherRowPlain(std::uint32_t* dst, const std::uint32_t* src, int srcWidth, const int* columns,
                    std::size_t count);

// Eight pixels a step, for processors with AVX2 only: where eight neighbouring
// outputs come from within 16 source pixels (any enlarging, and shrinking to
// half or more), they are picked from two vector loads by permutes instead of
// eight separate loads, and within 32 from four; other blocks are gathered one
// pixel at a time. Long rows are streamed, as by the plain loop: a 4K step
// measured a fifth faster so.
void gatherRowAvx2(std::uint32_t* dst, const std::uint32_t* src, int srcWidth, const int* columns,
                   std::size_t count);

}  // namespace ssaver
