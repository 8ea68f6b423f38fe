/*
 * Turns a 24-bit picture into an uncompressed BMP, either as a string in memory or as a file on
 * disk. An owning Bitmap and a borrowed BitmapView are both reduced to one non-owning Pixels, so a
 * single encoder and a single writer serve both. Each writes the header first, then takes its rows
 * from copyFileRows, which turns the picture's top-down rows into the file's bottom-up order.
 */
#include "imaging/bmp_file.h"

#include "base/replacing_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ssaver {

namespace {

// Stores the low byte first by shifting, so the result does not depend on the machine's byte
// order.
void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* p, std::uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

// Pixels of either a Bitmap or a view, read-only.
struct Pixels {
    const std::uint8_t* data;
    int width;
    int height;
    std::ptrdiff_t stride;

    const std::uint8_t* row(int y) const { return data + y * stride; }
};

// Copies rows first..first+count (counted from the bottom of the file) into `out`,
// padding zeroed: the caller's padding bytes may hold anything.
void copyFileRows(const Pixels& p, int first, int count, std::uint8_t* out) {
    const std::size_t used = static_cast<std::size_t>(p.width) * 3;
    const std::size_t padded = static_cast<std::size_t>(bitmapStride(p.width));
    for (int i = 0; i < count; ++i, out += padded) {
        // With height 10 and first 4, the first row copied is 10 - 1 - 4 = 5, and later ones move
        // up the picture.
        std::memcpy(out, p.row(p.height - 1 - (first + i)), used);
        std::memset(out + used, 0, padded - used);
    }
}

std::string encode(const Pixels& p) {
    const std::size_t padded = static_cast<std::size_t>(bitmapStride(p.width));
    std::string file(kBmpHeaderSize + padded * static_cast<std::size_t>(p.height), '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(file.data());
    writeBmpHeader(out, p.width, p.height);
    copyFileRows(p, 0, p.height, out + kBmpHeaderSize);
    return file;
}

void write(const std::string& path, const Pixels& p) {
    // Streamed in chunks: a rescaled slide is large and already in file layout.
    const std::size_t padded = static_cast<std::size_t>(bitmapStride(p.width));
    // About 256 KiB of rows: at 5760 bytes a row, 262144 / 5760 gives 45. The inner max prevents
    // division by zero at width 0; the outer one keeps at least one row, without which the loop
    // below would never advance.
    const int rowsPerChunk = static_cast<int>(std::max<std::size_t>(1, (std::size_t{1} << 18) / std::max<std::size_t>(padded, 1)));
    // The header passes through this buffer too, so it must fit even when zero-width rows need no
    // space.
    std::vector<std::uint8_t> chunk(std::max(kBmpHeaderSize, padded * static_cast<std::size_t>(rowsPerChunk)));

    ReplacingFile file(path);
    writeBmpHeader(chunk.data(), p.width, p.height);
    file.write(chunk.data(), kBmpHeaderSize);
    for (int first = 0; first < p.height; first += rowsPerChunk) {
        int count = std::min(rowsPerChunk, p.height - first);
        copyFileRows(p, first, count, chunk.data());
        file.write(chunk.data(), padded * static_cast<std::size_t>(count));
    }
    // Reached only after the header and all rows are written; an exception on the way skips it.
    file.commit();
}

Pixels pixelsOf(const BitmapView& v) { return {v.data, v.width, v.height, v.stride}; }
Pixels pixelsOf(const Bitmap& b) { return {b.data(), b.width(), b.height(), b.stride()}; }

}  // namespace

void writeBmpHeader(std::uint8_t* out, int width, int height) {
    const auto imageSize = static_cast<std::uint32_t>(bitmapStride(width) * height);
    // Fields not set below, compression among them, rely on this zeroing; `out` must have room for
    // kBmpHeaderSize bytes.
    std::memset(out, 0, kBmpHeaderSize);
    // BITMAPFILEHEADER
    out[0] = 'B';
    out[1] = 'M';
    put32(out + 2, static_cast<std::uint32_t>(kBmpHeaderSize) + imageSize);
    put32(out + 10, static_cast<std::uint32_t>(kBmpHeaderSize));
    // BITMAPINFOHEADER: uncompressed, no palette, resolution left at 0.
    std::uint8_t* info = out + 14;
    put32(info + 0, 40);
    put32(info + 4, static_cast<std::uint32_t>(width));
    // A positive height declares bottom-up rows, which is the order copyFileRows produces.
    put32(info + 8, static_cast<std::uint32_t>(height));
    put16(info + 12, 1);
    put16(info + 14, 24);
    put32(info + 20, imageSize);
}

std::string encodeBmp(const BitmapView& picture) { return encode(pixelsOf(picture)); }
std::string encodeBmp(const Bitmap& picture) { return encode(pixelsOf(picture)); }

void writeBmpFile(const std::string& path, const BitmapView& picture) { write(path, pixelsOf(picture)); }
void writeBmpFile(const std::string& path, const Bitmap& picture) { write(path, pixelsOf(picture)); }

}  // namespace ssaver
