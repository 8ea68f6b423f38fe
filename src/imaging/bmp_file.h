#pragma once
// Windows bitmap files: reading what a Windows program meets in the wild into a
// 24-bit Bitmap, and writing 24-bit files as the framework's bitmap writer lays
// them out.
//
// Read: 1, 4, 8, 16, 24 and 32 bits per pixel; bottom-up and top-down rows;
// uncompressed, bit fields (masks of any width, scaled to 8 bits), RLE8 and
// RLE4; the OS/2 core header (12 bytes, 3-byte palette entries) and the
// Windows headers of 40 bytes and up (V4, V5). Alpha is ignored. Palette
// indices beyond the palette read as black, and so do pixels that RLE data
// skips (deltas, early ends of lines or of the picture).
//
// Anything that is not a valid bitmap, is truncated or declares sizes, offsets
// or palettes that do not fit the file raises AppError "Bitmap image is not
// valid". Memory is bounded by the file: uncompressed pixel data must be wholly
// present, RLE pictures may declare at most max(16 Mi, 256 x RLE data bytes)
// pixels, and no picture may be larger than kMaxPicturePixels
// (imaging/picture_limit.h); all of it is checked from the headers before the
// pixels get memory.
#include "imaging/bitmap.h"
#include "imaging/frame.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ssaver {

// Size of the headers the writer puts before the pixels.
constexpr std::size_t kBmpHeaderSize = 14 + 40;

// Decodes a bitmap file held in memory.
Bitmap decodeBmp(std::string_view bytes);

// Reads a bitmap file; file errors raise InOutError ("File not found", ...).
Bitmap readBmpFile(const std::string& path);

// Reads a bitmap file as 32-bit pixels (the picture readBmpFile gives, widened)
// into `out`, whose memory is reused when it already holds that many pixels: a
// show reads one screen-sized picture after another, and fresh memory costs a
// page fault a page. A 24-bit file goes from the disk to its rows a strip at a
// time. The same errors as readBmpFile; after one, `out` holds any pixels.
void readBmpFile(const std::string& path, Frame& out);

// Writes the file and info headers of a 24-bit bottom-up bitmap of the given
// size into `out` (kBmpHeaderSize bytes). The pixels follow: bitmapStride(width)
// bytes per row, last row first.
void writeBmpHeader(std::uint8_t* out, int width, int height);

// The whole file of a 24-bit bitmap, padding bytes zero.
std::string encodeBmp(const BitmapView& picture);
std::string encodeBmp(const Bitmap& picture);

// Writes `picture` as a 24-bit bitmap file in place of `path` (see ReplacingFile):
// a file that cannot be created raises "Cannot create file <path>", a failing
// write InOutError ("Disk full"); the old file then stays as it was.
void writeBmpFile(const std::string& path, const BitmapView& picture);
void writeBmpFile(const std::string& path, const Bitmap& picture);

}  // namespace ssaver
