#include "imaging/bmp_file.h"

#include "base/error.h"
#include "base/file.h"
#include "imaging/frame.h"
#include "imaging/picture_limit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

namespace ssaver {

namespace {

[[noreturn]] void invalid() { throw AppError("Bitmap image is not valid"); }

// Raised by Bytes holding only the head of a file when a field lies beyond it:
// the reader then reads the whole file instead.
struct BeyondHead {};

enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kAlphaBitFields = 6,
};

// Little-endian fields of the file; reading past its end makes it invalid. It
// may hold only the file's first `held` bytes (its size still the file's).
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size), held_(size) {}
    Bytes(const std::uint8_t* data, std::size_t held, std::size_t size) : data_(data), size_(size), held_(held) {}

    std::size_t size() const { return size_; }
    const std::uint8_t* at(std::size_t offset, std::size_t length) const {
        if (offset > size_ || length > size_ - offset) invalid();
        if (offset > held_ || length > held_ - offset) throw BeyondHead{};
        return data_ + offset;
    }
    std::uint32_t u16(std::size_t offset) const {
        const std::uint8_t* p = at(offset, 2);
        return p[0] | p[1] << 8;
    }
    std::uint32_t u32(std::size_t offset) const {
        const std::uint8_t* p = at(offset, 4);
        return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t held_;
};

// 256 entries, blue-green-red; entries the file does not give stay black.
using Palette = std::array<std::uint8_t, 256 * 3>;

// One colour of a bit-field pixel: where it sits and how it scales to 0..255.
class Channel {
public:
    explicit Channel(std::uint32_t mask) : mask_(mask) {
        if (mask == 0) return;
        shift_ = std::countr_zero(mask);
        int bits = std::bit_width(mask >> shift_);
        max_ = bits >= 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << bits) - 1;
        if (bits <= 16) {
            table_.resize(std::size_t{max_} + 1);
            for (std::uint32_t v = 0; v <= max_; ++v) table_[v] = scaled(v);
        }
    }

    std::uint8_t operator()(std::uint32_t pixel) const {
        if (mask_ == 0) return 0;
        std::uint32_t v = (pixel & mask_) >> shift_;
        return table_.empty() ? scaled(v) : table_[v];
    }

private:
    std::uint8_t scaled(std::uint32_t v) const {
        return static_cast<std::uint8_t>((std::uint64_t{v} * 255 + max_ / 2) / max_);
    }

    std::uint32_t mask_;
    int shift_ = 0;
    std::uint32_t max_ = 1;
    std::vector<std::uint8_t> table_;
};

// Everything the headers say about the pixels.
struct Layout {
    int width = 0;
    int height = 0;  // rows, always positive
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue
    Palette palette{};
    std::size_t pixelOffset = 0;
};

bool isPaletted(int bits) { return bits == 1 || bits == 4 || bits == 8; }

// Reads the headers and palette; checks that they are consistent and fit the file.
Layout readLayout(const Bytes& file) {
    if (file.size() < 14 + 12) invalid();
    if (file.at(0, 2)[0] != 'B' || file.at(0, 2)[1] != 'M') invalid();

    Layout l;
    const std::uint32_t pixelOffset = file.u32(10);
    const std::uint32_t headerSize = file.u32(14);
    std::int64_t width = 0, height = 0;
    std::uint32_t colorsUsed = 0;
    std::size_t entrySize = 4;
    std::size_t paletteStart = 0;

    if (headerSize == 12) {  // OS/2 BITMAPCOREHEADER
        width = file.u16(18);
        height = file.u16(20);
        l.bitsPerPixel = static_cast<int>(file.u16(24));
        entrySize = 3;
        paletteStart = 14 + 12;
    } else if (headerSize >= 40) {  // BITMAPINFOHEADER and its V4/V5 extensions
        if (headerSize > file.size() - 14) invalid();
        width = static_cast<std::int32_t>(file.u32(18));
        height = static_cast<std::int32_t>(file.u32(22));
        l.bitsPerPixel = static_cast<int>(file.u16(28));
        l.compression = file.u32(30);
        colorsUsed = file.u32(46);
        paletteStart = 14 + std::size_t{headerSize};
        if (l.compression == kBitFields || l.compression == kAlphaBitFields) {
            // From V2 on the masks are part of the header; before, they follow it.
            const std::size_t maskAt = 14 + 40;
            if (headerSize == 40) paletteStart += l.compression == kAlphaBitFields ? 16 : 12;
            for (int c = 0; c < 3; ++c) l.masks[c] = file.u32(maskAt + 4 * c);
        }
    } else {
        invalid();
    }

    if (height < 0) {
        l.topDown = true;
        height = -height;
    }
    if (width <= 0 || height <= 0) invalid();
    l.width = static_cast<int>(width);
    l.height = static_cast<int>(height);

    switch (l.compression) {
    case kRgb:
        if (!isPaletted(l.bitsPerPixel) && l.bitsPerPixel != 16 && l.bitsPerPixel != 24 && l.bitsPerPixel != 32)
            invalid();
        break;
    case kRle8:
        if (l.bitsPerPixel != 8) invalid();
        break;
    case kRle4:
        if (l.bitsPerPixel != 4) invalid();
        break;
    case kBitFields:
    case kAlphaBitFields:
        if (l.bitsPerPixel != 16 && l.bitsPerPixel != 32) invalid();
        break;
    default:
        invalid();
    }

    if (pixelOffset > file.size() || pixelOffset < paletteStart) invalid();
    l.pixelOffset = pixelOffset;

    if (isPaletted(l.bitsPerPixel)) {
        const std::uint32_t full = std::uint32_t{1} << l.bitsPerPixel;
        if (colorsUsed > full) invalid();
        std::size_t count = colorsUsed;
        // Without a count (and core headers have none) some writers still give
        // fewer entries than the depth allows: the gap before the pixels tells.
        if (count == 0) count = std::min<std::size_t>(full, (pixelOffset - paletteStart) / entrySize);
        if (count * entrySize > pixelOffset - paletteStart) invalid();
        const std::uint8_t* entries = file.at(paletteStart, count * entrySize);
        for (std::size_t i = 0; i < count; ++i)
            std::memcpy(&l.palette[3 * i], entries + i * entrySize, 3);
    }

    // Bounds that hold on a 32-bit system too, before anything is allocated.
    if (!withinPictureLimit(static_cast<std::uint64_t>(l.width), static_cast<std::uint64_t>(l.height))) invalid();
    const std::uint64_t dataBytes = file.size() - pixelOffset;
    if (l.compression == kRle8 || l.compression == kRle4) {
        const std::uint64_t pixels = static_cast<std::uint64_t>(l.width) * l.height;
        if (pixels > std::max<std::uint64_t>(std::uint64_t{1} << 24, dataBytes * 256)) invalid();
    } else {
        const std::uint64_t rowBytes = (static_cast<std::uint64_t>(l.width) * l.bitsPerPixel + 31) / 32 * 4;
        if (rowBytes * l.height > dataBytes) invalid();
    }
    return l;
}

using RowConverter = void (*)(const std::uint8_t* src, std::uint8_t* dst, int width, const Layout& l,
                              const Channel* channels);

template <int Bits>
void paletteRow(const std::uint8_t* src, std::uint8_t* dst, int width, const Layout& l, const Channel*) {
    constexpr int perByte = 8 / Bits;
    constexpr unsigned mask = (1u << Bits) - 1;
    for (int x = 0; x < width; ++x, dst += 3) {
        const int shift = 8 - Bits * (x % perByte + 1);
        const unsigned index = (src[x / perByte] >> shift) & mask;
        std::memcpy(dst, &l.palette[3 * index], 3);
    }
}

void bgrRow(const std::uint8_t* src, std::uint8_t* dst, int width, const Layout&, const Channel*) {
    std::memcpy(dst, src, static_cast<std::size_t>(width) * 3);
}

void bgrxRow(const std::uint8_t* src, std::uint8_t* dst, int width, const Layout&, const Channel*) {
    for (int x = 0; x < width; ++x, src += 4, dst += 3) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
    }
}

void fields16Row(const std::uint8_t* src, std::uint8_t* dst, int width, const Layout&, const Channel* c) {
    for (int x = 0; x < width; ++x, src += 2, dst += 3) {
        const std::uint32_t p = src[0] | src[1] << 8;
        dst[0] = c[2](p);
        dst[1] = c[1](p);
        dst[2] = c[0](p);
    }
}

void fields32Row(const std::uint8_t* src, std::uint8_t* dst, int width, const Layout&, const Channel* c) {
    for (int x = 0; x < width; ++x, src += 4, dst += 3) {
        const std::uint32_t p = src[0] | src[1] << 8 | src[2] << 16 | static_cast<std::uint32_t>(src[3]) << 24;
        dst[0] = c[2](p);
        dst[1] = c[1](p);
        dst[2] = c[0](p);
    }
}

void decodeUncompressed(const Bytes& file, const Layout& l, Bitmap& out) {
    std::uint32_t masks[3] = {l.masks[0], l.masks[1], l.masks[2]};
    RowConverter convert = nullptr;
    switch (l.bitsPerPixel) {
    case 1: convert = paletteRow<1>; break;
    case 4: convert = paletteRow<4>; break;
    case 8: convert = paletteRow<8>; break;
    case 24: convert = bgrRow; break;
    case 16:
        if (l.compression == kRgb) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        }
        convert = fields16Row;
        break;
    case 32:
        convert = l.compression == kRgb || (masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF)
            ? bgrxRow : fields32Row;
        break;
    }
    const Channel channels[3] = {Channel(masks[0]), Channel(masks[1]), Channel(masks[2])};
    const std::size_t rowBytes = (static_cast<std::size_t>(l.width) * l.bitsPerPixel + 31) / 32 * 4;
    const std::uint8_t* src = file.at(l.pixelOffset, rowBytes * l.height);
    for (int i = 0; i < l.height; ++i, src += rowBytes)
        convert(src, out.row(l.topDown ? i : l.height - 1 - i), l.width, l, channels);
}

// RLE8 and RLE4. Pixels the runs skip (deltas, early ends of lines or of the
// picture) stay black, as in a freshly created DIB the runs are drawn into.
// Runs past the right edge are clipped; data that ends before the end-of-bitmap
// escape, while rows remain, makes the file invalid.
void decodeRle(const Bytes& file, const Layout& l, Bitmap& out) {
    const bool four = l.compression == kRle4;
    const std::size_t n = file.size() - l.pixelOffset;
    const std::uint8_t* p = file.at(l.pixelOffset, n);
    std::size_t i = 0;
    int x = 0, y = 0;  // y counts rows in file order
    std::uint8_t* row = out.row(l.topDown ? 0 : l.height - 1);
    auto moveTo = [&](int newY) {
        y = newY;
        if (y < l.height) row = out.row(l.topDown ? y : l.height - 1 - y);
    };
    auto put = [&](int at, unsigned index) { std::memcpy(row + 3 * at, &l.palette[3 * index], 3); };
    auto visible = [&](unsigned count) { return std::min(static_cast<int>(count), l.width - x); };

    while (y < l.height) {
        if (n - i < 2) invalid();
        const unsigned count = p[i], value = p[i + 1];
        i += 2;
        if (count > 0) {
            const int shown = visible(count);
            for (int k = 0; k < shown; ++k) put(x + k, four ? (k & 1 ? value & 15 : value >> 4) : value);
            x = std::min(l.width, x + static_cast<int>(count));
        } else if (value == 0) {  // end of line
            x = 0;
            moveTo(y + 1);
        } else if (value == 1) {  // end of bitmap
            return;
        } else if (value == 2) {  // delta
            if (n - i < 2) invalid();
            x = std::min(l.width, x + p[i]);
            moveTo(y + p[i + 1]);
            i += 2;
        } else {  // absolute run, padded to a 16-bit boundary
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            if (n - i < bytes) invalid();
            const int shown = visible(value);
            for (int k = 0; k < shown; ++k)
                put(x + k, four ? (k & 1 ? p[i + k / 2] & 15 : p[i + k / 2] >> 4) : p[i + k]);
            x = std::min(l.width, x + static_cast<int>(value));
            i += std::min(n - i, (bytes + 1) & ~std::size_t{1});
        }
    }
}

}  // namespace

Bitmap decodeBmp(std::string_view bytes) {
    const Bytes file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const Layout layout = readLayout(file);
    Bitmap out(layout.width, layout.height);
    if (layout.compression == kRle8 || layout.compression == kRle4)
        decodeRle(file, layout, out);
    else
        decodeUncompressed(file, layout, out);
    return out;
}

namespace {

// Fills `buffer` from the file's current place; returns the bytes read, fewer
// only at the end of the file.
std::size_t readUpTo(File& file, std::uint8_t* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const std::size_t n = file.read(buffer + done, size - done);
        if (n == 0) break;
        done += n;
    }
    return done;
}

// The file's whole bytes, in one buffer of its size: slides are large, and a
// growing buffer would copy them about twice over.
std::string readAll(File& file) {
    const std::uint64_t size = file.size();
    // More than any picture the reader accepts can need: 32 bits a pixel, the
    // headers and a palette.
    if (size > 4 * kMaxPicturePixels + (std::uint64_t{1} << 20)) invalid();
    std::string bytes(static_cast<std::size_t>(size), '\0');
    bytes.resize(readUpTo(file, reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
    file.close();
    return bytes;
}

// The head read first: enough for every header and palette a writer puts before the pixels.
constexpr std::size_t kHeadBytes = 4096;
// Rows are read this many bytes at a time, straight into their place in the frame.
constexpr std::size_t kStripBytes = std::size_t{256} << 10;

// The layout as the file's head tells it, read from its start: nothing when a
// header or the palette lies beyond the head. What the head already shows
// wrong (a picture past the limit among it) raises, before the whole file or
// its pixels get memory.
std::optional<Layout> readHeadLayout(File& file) {
    const std::uint64_t size = file.size();
    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(size, kHeadBytes)));
    const std::size_t held = readUpTo(file, head.data(), head.size());
    try {
        // A file shorter than it said counts at the size read, as readAll does.
        return readLayout(Bytes(head.data(), held, held < head.size() ? held : static_cast<std::size_t>(size)));
    } catch (const BeyondHead&) {
        return std::nullopt;
    }
}

}  // namespace

Bitmap readBmpFile(const std::string& path) {
    File file(path, File::Mode::ReadExisting);
    readHeadLayout(file);
    file.seek(0);
    return decodeBmp(readAll(file));
}

void readBmpFile(const std::string& path, Frame& out) {
    File file(path, File::Mode::ReadExisting);
    const std::optional<Layout> head = readHeadLayout(file);
    const bool plain = head && head->compression == kRgb && head->bitsPerPixel == 24;
    if (!plain) {
        // Every other kind the way readBmpFile decodes it, then widened.
        file.seek(0);
        widenInto(decodeBmp(readAll(file)), out);
        return;
    }
    // 24-bit rows straight from the file into the frame, a strip at a time: a
    // screen-sized picture never sits in memory twice. readLayout has checked
    // that all its rows are in the file.
    const Layout& l = *head;
    out.reshape(l.width, l.height);
    const std::size_t rowBytes = static_cast<std::size_t>(bitmapStride(l.width));
    const int stripRows = static_cast<int>(std::max<std::size_t>(1, kStripBytes / rowBytes));
    std::vector<std::uint8_t> strip(rowBytes * static_cast<std::size_t>(std::min(stripRows, l.height)));
    file.seek(l.pixelOffset);
    for (int first = 0; first < l.height; first += stripRows) {
        const int rows = std::min(stripRows, l.height - first);
        const std::size_t bytes = rowBytes * static_cast<std::size_t>(rows);
        if (readUpTo(file, strip.data(), bytes) != bytes) invalid();  // shorter than when it was measured
        for (int i = 0; i < rows; ++i) {
            const int fileRow = first + i;
            widenPixels(strip.data() + rowBytes * i, out.row(l.topDown ? fileRow : l.height - 1 - fileRow), l.width);
        }
    }
}

}  // namespace ssaver
