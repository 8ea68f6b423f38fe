/*
 * Writes .ico files and checks existing ones. On the way out, a picture is scaled into one square
 * per icon size, each square is encoded as a bitmap with its mask, and a directory of lengths and
 * offsets is put in front. On the way in, the directory is walked and each entry is held against
 * the bytes it points to, without decoding pixels. Both ways share the little-endian helpers and
 * the record sizes below.
 */
#include "authoring/icon_file.h"

#include "authoring/slide_picture.h"
#include "base/error.h"
#include "imaging/resample.h"

#include <algorithm>

namespace ssaver {

namespace {

void putLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// Does not check bounds: callers first make sure that at + size lies inside bytes. It starts at
// the highest byte, so the bytes 06 00 give 6.
std::uint32_t readLe(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

constexpr std::size_t kDirectoryHeader = 6;
constexpr std::size_t kDirectoryEntry = 16;
constexpr std::size_t kInfoHeader = 40;

// One bit per pixel, each row padded to a multiple of 32 bits: 4 bytes for a size of 16 or 24, 8
// for 48, 32 for 256.
int maskStride(int size) { return ((size + 31) / 32) * 4; }

// An icon image: info header (double height: colour then mask), 32-bit pixels
// bottom row first, then the 1-bit mask, bottom row first.
std::string iconImage(const IconImage& image) {
    const int size = image.size;
    if (size < 1 || size > 256 || image.pixels.size() != static_cast<std::size_t>(size) * size)
        throw AppError("an icon image must be square, 1 to 256 pixels");
    const int stride = maskStride(size);
    std::string out;
    putLe(out, kInfoHeader, 4);
    putLe(out, static_cast<std::uint32_t>(size), 4);
    putLe(out, static_cast<std::uint32_t>(2 * size), 4);
    putLe(out, 1, 2);   // planes
    putLe(out, 32, 2);  // bits per pixel
    putLe(out, 0, 4);   // BI_RGB
    // Pixels and mask without the header: for size 16, 1024 + 4 * 16 = 1088 bytes.
    putLe(out, static_cast<std::uint32_t>(size * size * 4 + stride * size), 4);
    // Four header fields left at 0, which bring it to its 40 bytes.
    for (int i = 0; i < 4; ++i) putLe(out, 0, 4);
    // Written low byte first, a 0xAARRGGBB word lands in the file as blue, green, red, alpha.
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) putLe(out, image.pixels[static_cast<std::size_t>(y) * size + x], 4);
    for (int y = size - 1; y >= 0; --y) {
        std::string row(static_cast<std::size_t>(stride), '\0');
        // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x20 in byte 1. A partly
        // transparent pixel leaves its bit clear.
        for (int x = 0; x < size; ++x)
            if ((image.pixels[static_cast<std::size_t>(y) * size + x] >> 24) == 0)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        out += row;
    }
    return out;
}

// `picture` fitted inside a square of `size`, centred, the rest transparent.
// A small picture is enlarged too: an icon is seen at its own size.
IconImage fittedImage(const Bitmap& picture, int size) {
    // The picture must not be empty, since this side is a divisor. A 640x480 picture at size 48
    // becomes 48x36, with 6 transparent rows above and below.
    const int longer = std::max(picture.width(), picture.height());
    const auto side = [&](int length) { return std::max(1, (length * size + longer / 2) / longer); };
    const PictureSize fitted{side(picture.width()), side(picture.height())};
    Bitmap scaled(fitted.width, fitted.height);
    // The resampler only reads its source.
    const BitmapView source{const_cast<std::uint8_t*>(picture.data()), picture.width(), picture.height(),
                            picture.stride()};
    resampleBSpline(source, scaled.view());
    IconImage image{size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size, 0)};
    const int left = (size - fitted.width) / 2, top = (size - fitted.height) / 2;
    for (int y = 0; y < fitted.height; ++y)
        for (int x = 0; x < fitted.width; ++x) {
            const std::uint8_t* p = scaled.row(y) + 3 * x;
            image.pixels[static_cast<std::size_t>(top + y) * size + left + x] =
                0xFF000000u | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
        }
    return image;
}

}  // namespace

std::string encodeIcon(const std::vector<IconImage>& images) {
    if (images.empty()) throw AppError("an icon needs at least one image");
    std::vector<std::string> encoded;
    // Encoded before the directory is written, because each entry states its image's length and
    // offset.
    for (const IconImage& image : images) encoded.push_back(iconImage(image));
    std::string out;
    putLe(out, 0, 2);
    putLe(out, 1, 2);  // an icon, not a cursor
    putLe(out, static_cast<std::uint32_t>(images.size()), 2);
    // The first image follows the directory: with five images it starts at 6 + 16 * 5 = 86, and
    // after a 16-pixel one of 40 + 1088 = 1128 bytes the next starts at 1214.
    auto offset = static_cast<std::uint32_t>(kDirectoryHeader + kDirectoryEntry * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // 256 does not fit the byte: 0 stands for it.
        out.push_back(static_cast<char>(images[i].size & 0xFF));
        out.push_back(static_cast<char>(images[i].size & 0xFF));
        putLe(out, 0, 2);  // no palette, reserved
        putLe(out, 1, 2);  // planes
        putLe(out, 32, 2);
        putLe(out, static_cast<std::uint32_t>(encoded[i].size()), 4);
        putLe(out, offset, 4);
        offset += static_cast<std::uint32_t>(encoded[i].size());
    }
    // Same order as the entries, or their offsets would point at the wrong images.
    for (const std::string& image : encoded) out += image;
    return out;
}

std::string iconFromPicture(const Bitmap& picture) {
    // Keeps fittedImage from dividing by a longer side of 0.
    if (picture.empty()) throw AppError("an icon cannot be made from an empty picture");
    std::vector<IconImage> images;
    for (const int size : kIconSizes) images.push_back(fittedImage(picture, size));
    return encodeIcon(images);
}

std::vector<IconEntry> readIconDirectory(std::string_view bytes) {
    // The length is tested first, since readLe would read past the end of a shorter file.
    if (bytes.size() < kDirectoryHeader || readLe(bytes, 0, 2) != 0 || readLe(bytes, 2, 2) != 1)
        throw AppError("not an icon file");
    const std::uint32_t count = readLe(bytes, 4, 2);
    if (count == 0) throw AppError("the icon holds no picture");
    if (bytes.size() < kDirectoryHeader + kDirectoryEntry * count) throw AppError("the icon's directory is cut short");
    std::vector<IconEntry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = kDirectoryHeader + kDirectoryEntry * i;
        IconEntry entry;
        // The cast matters from 128 up, where a signed char would come out negative.
        entry.width = bytes[at] == 0 ? 256 : static_cast<unsigned char>(bytes[at]);
        entry.height = bytes[at + 1] == 0 ? 256 : static_cast<unsigned char>(bytes[at + 1]);
        entry.bitsPerPixel = static_cast<int>(readLe(bytes, at + 6, 2));
        entry.bytes = readLe(bytes, at + 8, 4);
        entry.offset = readLe(bytes, at + 12, 4);
        const std::string which = "the icon's " + std::to_string(entry.width) + "x" + std::to_string(entry.height) + " picture";
        // The offset is tested first, so that the subtraction cannot wrap; a sum of the two 32-bit
        // values could, and would then pass for a small one.
        if (entry.offset > bytes.size() || entry.bytes > bytes.size() - entry.offset)
            throw AppError(which + " lies outside the file");
        const std::string_view image = bytes.substr(entry.offset, entry.bytes);
        entry.png = image.size() >= 8 && image.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
        if (!entry.png) {
            // A bitmap: its info header, of the entry's width and twice its height (colour and mask).
            if (image.size() < kInfoHeader || readLe(image, 0, 4) < kInfoHeader)
                throw AppError(which + " is neither a bitmap nor a PNG");
            // Read as signed, so a bitmap stored top row first, with its negative height, fails
            // the comparison below.
            const auto width = static_cast<std::int32_t>(readLe(image, 4, 4));
            const auto height = static_cast<std::int32_t>(readLe(image, 8, 4));
            if (width != entry.width || height != 2 * entry.height)
                throw AppError(which + "'s bitmap is " + std::to_string(width) + "x" + std::to_string(height / 2));
            // The directory may leave the depth at 0; the bitmap's own header then gives it.
            if (entry.bitsPerPixel == 0) entry.bitsPerPixel = static_cast<int>(readLe(image, 14, 2));
        }
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace ssaver
