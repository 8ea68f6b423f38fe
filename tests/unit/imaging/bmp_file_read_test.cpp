// The bitmap reader against hand-assembled files of every format it accepts,
// and against files that are damaged in the ways that matter.
#include "base/error.h"
#include "base/file.h"
#include "imaging/bmp_file.h"
#include "imaging/frame.h"
#include "imaging/picture_limit.h"
#include "imaging/scratch_folder.h"

#include "../e2e/harness/time_limit.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace ssaver;

// Fixtures name only the fields that matter to them; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Assembles bitmap files in memory, hands them to the reader and compares the pixels, or the exact
// error, with what each case expects. A BmpLayout describes a file and buildBmp turns it into
// bytes; readCases and damagedFiles list the good and bad files that several tests share. The
// in-memory decodeBmp is checked first against literal colours and then serves as the reference
// for readBmpFile, which fills a 32-bit Frame. Colours are written as 0xRRGGBB throughout,
// although the files store blue first.
constexpr std::uint32_t K = 0x000000, W = 0xFFFFFF, R = 0xFF0000, G = 0x00FF00, B = 0x0000FF;

// Appends the low 16 bits, low byte first, whatever the byte order of the machine: 0x1234 becomes
// 0x34, 0x12. Higher bits are dropped, so negative sizes cast to unsigned keep their two's
// complement form.
void put16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
// The low half goes first, so the four bytes come out little-endian: 0x00000046 is stored as 46 00
// 00 00.
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
// Overwrites four bytes without changing the file's length, so the offsets of everything behind
// them stay valid. The position counts from the start of the file, including its 14-byte file
// header.
void patch32(std::string& s, std::size_t at, std::uint32_t v) {
    std::string bytes;
    put32(bytes, v);
    s.replace(at, 4, bytes);
}

// What goes into a test file; the builder lays it out as a writer would.
struct BmpLayout {
    // Written as the header's own size field and also used as the length to which a non-core
    // header is filled with zeros. It does not depend on the other fields, so a case has to choose
    // a size that suits them.
    int headerSize = 40;  // 12 (OS/2 core), 40, 108 (V4) or 124 (V5)
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: top-down
    int bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB
    // Written directly after the first 40 header bytes. In a V4 or V5 header they take up space
    // that is padded anyway; behind a 40-byte header they make the headers 12 bytes longer, which
    // moves the palette and the pixels.
    std::vector<std::uint32_t> masks;    // red, green, blue
    // Rows must already carry their padding to a multiple of four bytes, in file order; the
    // builder adds none. A 3-pixel row at 1 bpp is therefore given as four bytes.
    std::string pixels;                  // the pixel data as stored
    // With a count of 0 the reader cannot learn the palette's length from the header. The 8 bpp
    // case that uses this has two entries in the file, and expects index 7 to come out black.
    bool paletteCounted = true;          // false: the header's colour count is 0
};

// The info header, masks and palette are collected first, because the file header needs their
// length: pixels start at 14 + info.size(). A 2 x 2 picture at 24 bpp gives an offset of 54 and a
// total size of 54 + 16 = 70.
std::string buildBmp(const BmpLayout& s) {
    std::string info;
    put32(info, static_cast<std::uint32_t>(s.headerSize));
    // The core header has 16-bit sizes and ends after the bit depth (4 + 4 x 2 = 12 bytes), so
    // compression, masks and the colour count of the layout have no effect here.
    if (s.headerSize == 12) {
        put16(info, static_cast<std::uint32_t>(s.width));
        put16(info, static_cast<std::uint32_t>(s.height));
        put16(info, 1);
        put16(info, static_cast<std::uint32_t>(s.bitsPerPixel));
    } else {
        put32(info, static_cast<std::uint32_t>(s.width));
        put32(info, static_cast<std::uint32_t>(s.height));
        put16(info, 1);
        put16(info, static_cast<std::uint32_t>(s.bitsPerPixel));
        put32(info, s.compression);
        put32(info, static_cast<std::uint32_t>(s.pixels.size()));
        put32(info, 2835);
        put32(info, 2835);
        // This field lies 32 bytes into the info header, at 14 + 32 in the file, which is where
        // the damaged palette cases patch it. Moving a field before it would make them damage
        // something else.
        put32(info, s.paletteCounted ? static_cast<std::uint32_t>(s.palette.size()) : 0);
        put32(info, 0);
        // Masks: inside V4/V5 headers, after a 40-byte one.
        for (std::uint32_t m : s.masks) put32(info, m);
        while (info.size() < static_cast<std::size_t>(s.headerSize)) info += '\0';
    }
    // Palette entries are stored blue, green, red. The core header uses three bytes an entry and
    // the others four, so a wrong entry size would shift every colour after the first.
    for (std::uint32_t c : s.palette) {
        info += static_cast<char>(c & 0xFF);
        info += static_cast<char>((c >> 8) & 0xFF);
        info += static_cast<char>(c >> 16);
        if (s.headerSize != 12) info += '\0';
    }
    std::string file = "BM";
    // The size lands at offset 2, four reserved bytes at 6 and the pixel offset at 10. Patches
    // made by other helpers rely on these positions.
    put32(file, static_cast<std::uint32_t>(14 + info.size() + s.pixels.size()));
    put32(file, 0);
    put32(file, static_cast<std::uint32_t>(14 + info.size()));
    return file + info + s.pixels;
}

// Takes int because byte values above 127 would be a narrowing error in a braced list of signed
// char.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// The picture as 0xRRGGBB values, top row first.
std::vector<std::uint32_t> colours(const Bitmap& b) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            // Pixels lie blue, green, red in memory, so p[2] is red. Going through row(y) leaves
            // out the padding, whose contents must not decide a comparison.
            const std::uint8_t* p = b.row(y) + 3 * x;
            out.push_back(static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0]);
        }
    return out;
}

// Entry i has all three channels equal to i, so an 8 bpp index can be read straight off the
// result: index 10 gives 0x0A0A0A and 200 gives 0xC8C8C8.
std::vector<std::uint32_t> greyRamp() {
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; i < 256; ++i) out.push_back(i * 0x010101);
    return out;
}

struct ReadCase {
    const char* name;
    BmpLayout layout;
    std::vector<std::uint32_t> expected;  // top row first
};

// Each expected list is worked out by hand from the stored bytes, top row first even when the file
// starts at the bottom. In the 1 bpp case 0x40 is 010, the bottom row K W K, and 0xA0 is 101, the
// top row W K W. Narrow channels are stretched to the full range: 16 of 31 becomes 0x84, 32 of 63
// becomes 0x82, and 512 of 1023 becomes 0x80.
std::vector<ReadCase> readCases() {
    // In the first RLE8 case, 0 3 1 2 1 0 is an absolute run of three with a padding byte, and 1 2
    // completes the bottom row as R G R G. After 2 1 the position is x = 2 in the middle row; the
    // delta 0 2 1 1 moves it to x = 3 in the top row, where 1 2 puts G. The RLE4 case has three
    // absolute pixels and then a run of four in a row of five, so two of the four are dropped.
    return {
        {"1 bpp, bottom-up, row narrower than a byte",
         {.width = 3, .height = 2, .bitsPerPixel = 1, .palette = {K, W},
          .pixels = bytes({0x40, 0, 0, 0, 0xA0, 0, 0, 0})},
         {W, K, W, K, W, K}},
        {"4 bpp, top-down, 3-entry palette, index past the palette is black",
         {.width = 3, .height = -2, .bitsPerPixel = 4, .palette = {R, G, B},
          .pixels = bytes({0x01, 0x20, 0, 0, 0x25, 0x00, 0, 0})},
         {R, G, B, B, K, R}},
        {"8 bpp, full palette",
         {.width = 2, .height = 2, .bitsPerPixel = 8, .palette = greyRamp(),
          .pixels = bytes({10, 200, 0, 0, 255, 0, 0, 0})},
         {0xFFFFFF, 0, 0x0A0A0A, 0xC8C8C8}},
        {"8 bpp, uncounted palette shorter than the depth allows",
         {.width = 3, .height = 1, .bitsPerPixel = 8, .palette = {R, G}, .pixels = bytes({1, 0, 7, 0}),
          .paletteCounted = false},
         {G, R, K}},
        {"24 bpp, bottom-up, one pixel per padded row",
         {.width = 1, .height = 2, .pixels = bytes({0xFF, 0, 0, 0, 0, 0, 0xFF, 0})},
         {R, B}},
        {"24 bpp, top-down",
         {.width = 2, .height = -1, .pixels = bytes({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0, 0})},
         {0x030201, 0x060504}},
        {"32 bpp, fourth byte ignored",
         {.width = 2, .height = 1, .bitsPerPixel = 32, .pixels = bytes({1, 2, 3, 0x99, 4, 5, 6, 0x77})},
         {0x030201, 0x060504}},
        {"16 bpp uncompressed is 5-5-5",
         {.width = 3, .height = 1, .bitsPerPixel = 16, .pixels = bytes({0x00, 0x7C, 0x10, 0x02, 0x1F, 0x00, 0, 0})},
         {R, 0x008484, B}},
        {"16 bpp bit fields 5-6-5 after a 40-byte header",
         {.width = 4, .height = 1, .bitsPerPixel = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F},
          .pixels = bytes({0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x00, 0x04})},
         {R, G, B, 0x008200}},
        {"16 bpp bit fields 5-5-5",
         {.width = 2, .height = 1, .bitsPerPixel = 16, .compression = 3, .masks = {0x7C00, 0x03E0, 0x001F},
          .pixels = bytes({0xE0, 0x03, 0x01, 0x00})},
         {G, 0x000008}},
        {"32 bpp 10-bit bit fields in a V4 header",
         {.headerSize = 108, .width = 2, .height = 1, .bitsPerPixel = 32, .compression = 3,
          .masks = {0x3FF00000, 0x000FFC00, 0x000003FF},
          .pixels = bytes({0x00, 0x00, 0xF0, 0x3F, 0x00, 0x02, 0x00, 0x00})},
         {R, 0x000080}},
        {"32 bpp bit fields in the usual places take the direct path",
         {.width = 1, .height = 1, .bitsPerPixel = 32, .compression = 3, .masks = {0xFF0000, 0xFF00, 0xFF},
          .pixels = bytes({0x11, 0x22, 0x33, 0x44})},
         {0x332211}},
        {"24 bpp in a V5 header",
         {.headerSize = 124, .width = 1, .height = 1, .pixels = bytes({0x10, 0x20, 0x30, 0})},
         {0x302010}},
        {"OS/2 core header, 8 bpp with a 2-entry palette",
         {.headerSize = 12, .width = 3, .height = 1, .bitsPerPixel = 8, .palette = {R, G},
          .pixels = bytes({1, 0, 1, 0})},
         {G, R, G}},
        {"OS/2 core header, 24 bpp",
         {.headerSize = 12, .width = 1, .height = 1, .pixels = bytes({0xFF, 0, 0, 0})},
         {B}},
        // Unwritten pixels are black even where palette index 0 is white.
        {"RLE8 with absolute run, end of line, delta and end of bitmap",
         {.width = 4, .height = 3, .bitsPerPixel = 8, .compression = 1, .palette = {W, R, G},
          .pixels = bytes({0, 3, 1, 2, 1, 0, 1, 2, 0, 0,  // bottom row
                           2, 1, 0, 2, 1, 1,              // middle row, then a delta up and right
                           1, 2, 0, 1})},
         {K, K, K, G, R, R, K, K, R, G, R, G}},
        {"RLE4 with alternating runs, absolute run and a run clipped at the edge",
         {.width = 5, .height = 2, .bitsPerPixel = 4, .compression = 2, .palette = {W, R, G},
          .pixels = bytes({5, 0x12, 0, 0,  // bottom row
                           0, 3, 0x21, 0x20, 4, 0x11, 0, 0, 0, 1})},
         {G, R, G, R, R, R, G, R, G, R}},
        {"RLE8 top-down, data ending after the last end of line",
         {.width = 2, .height = -2, .bitsPerPixel = 8, .compression = 1, .palette = {W, R, G},
          .pixels = bytes({2, 1, 0, 0, 1, 2, 0, 0})},
         {R, R, G, K}},
    };
}

struct DamageCase {
    const char* name;
    std::string file;
};

std::vector<DamageCase> damagedFiles() {
    // Two 24-bit pixels take 6 bytes, padded to 8, so 16 bytes are exactly the two rows. With no
    // spare byte at the end, cutting off a single one already makes the file too short.
    const BmpLayout plain{.width = 2, .height = 2, .pixels = std::string(16, '\x7F')};
    // The palette of three ends at 14 + 40 + 12 = 66 and the two rows of four bytes end the file
    // at 74. The cases that patch the pixel offset to 58 or the colour count to 200 are measured
    // against these ends.
    const BmpLayout paletted{.width = 2, .height = 2, .bitsPerPixel = 8, .palette = {R, G, B},
                           .pixels = std::string(8, '\x01')};
    // Two runs of four fill both rows, with an end of line between them and an end of bitmap after
    // them. The RLE cases below shorten or replace this data.
    const BmpLayout rle{.width = 4, .height = 2, .bitsPerPixel = 8, .compression = 1, .palette = {R, G},
                      .pixels = bytes({4, 1, 0, 0, 4, 1, 0, 1})};
    // Changes the layout before it is built, so offsets and sizes still match the contents and
    // only the chosen property is wrong. The layout is taken by value, which keeps the shared
    // originals unchanged for the next case.
    auto with = [](BmpLayout layout, const std::function<void(BmpLayout&)>& change) {
        change(layout);
        return buildBmp(layout);
    };
    // Changes one field after the file is built, so the header contradicts the bytes that follow
    // it. Offset 10 is the pixel offset, 14 the header size and 14 + 32 the colour count.
    auto patched = [](const BmpLayout& layout, std::size_t at, std::uint32_t value) {
        std::string file = buildBmp(layout);
        patch32(file, at, value);
        return file;
    };
    const std::string good = buildBmp(plain);

    // Several values sit just past a limit. A width of 0x40000000 at 32 bpp needs 2^32 bytes a
    // row, which is 0 in 32-bit arithmetic and would seem to fit. A count of 257 is one more than
    // 8 bits can index, and three entries are one more than 1 bit can. The RLE data cut to six
    // bytes fills both rows, yet is refused because neither an end of line nor an end of bitmap
    // follows the last run.
    return {
        {"empty", ""},
        {"not a bitmap", "GIF89a, certainly not a bitmap file at all"},
        {"wrong signature", "BA" + good.substr(2)},
        {"truncated file header", good.substr(0, 10)},
        {"truncated info header", good.substr(0, 30)},
        {"truncated pixels", good.substr(0, good.size() - 1)},
        {"header size unknown", patched(plain, 14, 20)},
        {"header larger than the file", patched(plain, 14, 4000)},
        {"pixel offset beyond the file", patched(plain, 10, 5000)},
        {"pixel offset inside the headers", patched(plain, 10, 20)},
        {"pixel offset inside the palette", patched(paletted, 10, 14 + 40 + 4)},
        {"zero width", with(plain, [](BmpLayout& s) { s.width = 0; })},
        {"negative width", with(plain, [](BmpLayout& s) { s.width = -2; })},
        {"zero height", with(plain, [](BmpLayout& s) { s.height = 0; })},
        {"most negative height", with(plain, [](BmpLayout& s) { s.height = INT_MIN; })},
        {"huge width and height", with(plain, [](BmpLayout& s) { s.width = s.height = 100000; })},
        {"huge width at 1 bpp",
         with(paletted, [](BmpLayout& s) { s.palette = {K, W}; s.width = INT_MAX; s.height = 1; s.bitsPerPixel = 1; })},
        {"size larger than the pixel data", with(plain, [](BmpLayout& s) { s.width = s.height = 1000; })},
        {"size that only fits with overflow",
         with(plain, [](BmpLayout& s) { s.width = 0x40000000; s.height = 4; s.bitsPerPixel = 32; })},
        {"2 bits per pixel", with(plain, [](BmpLayout& s) { s.bitsPerPixel = 2; })},
        {"0 bits per pixel", with(plain, [](BmpLayout& s) { s.bitsPerPixel = 0; })},
        {"embedded JPEG", with(plain, [](BmpLayout& s) { s.compression = 4; })},
        {"RLE8 at 4 bpp", with(rle, [](BmpLayout& s) { s.bitsPerPixel = 4; s.compression = 1; })},
        {"RLE4 at 8 bpp", with(rle, [](BmpLayout& s) { s.compression = 2; })},
        {"bit fields at 24 bpp", with(plain, [](BmpLayout& s) { s.compression = 3; s.masks = {1, 2, 4}; })},
        {"palette larger than the depth allows", patched(paletted, 14 + 32, 257)},
        {"palette of 3 at 1 bpp", with(paletted, [](BmpLayout& s) { s.bitsPerPixel = 1; })},
        {"palette past the end of the file", patched(paletted, 14 + 32, 200)},
        {"RLE picture far larger than its data", with(rle, [](BmpLayout& s) { s.width = s.height = 8000; })},
        {"RLE data ends without end of bitmap", with(rle, [](BmpLayout& s) { s.pixels.resize(6); })},
        {"RLE run cut in half", with(rle, [](BmpLayout& s) { s.pixels = bytes({4, 1, 0, 0, 4}); })},
        {"RLE absolute run past the end", with(rle, [](BmpLayout& s) { s.pixels = bytes({0, 4, 1, 1, 1}); })},
        {"RLE delta past the end", with(rle, [](BmpLayout& s) { s.pixels = bytes({0, 2, 1}); })},
    };
}

// Checks both the type and the whole message, so another exception, or an AppError raised for a
// different reason, fails the test.
void checkInvalid(const std::string& file) {
    CHECK_THROWS_WITH_AS(decodeBmp(file), "Bitmap image is not valid", AppError);
}

}  // namespace

TEST_CASE("bitmap files of every accepted format decode to 24 bits") {
    for (const ReadCase& c : readCases()) {
        CAPTURE(std::string(c.name));
        const Bitmap picture = decodeBmp(buildBmp(c.layout));
        CHECK(picture.width() == c.layout.width);
        // A negative height only states the row order; the decoded picture has the positive
        // height, with its top row at index 0.
        CHECK(picture.height() == (c.layout.height < 0 ? -c.layout.height : c.layout.height));
        CHECK(colours(picture) == c.expected);
    }
}

TEST_CASE("damaged bitmap files are not valid") {
    for (const DamageCase& c : damagedFiles()) {
        CAPTURE(std::string(c.name));
        checkInvalid(c.file);
    }
}

TEST_CASE("every prefix of an uncompressed bitmap is not valid, and no damage crashes the reader") {
    for (const ReadCase& c : readCases()) {
        CAPTURE(std::string(c.name));
        const std::string file = buildBmp(c.layout);
        const bool rle = c.layout.compression == 1 || c.layout.compression == 2;
        // Stops one byte short of the full file, since that one is valid. For uncompressed files
        // even the loss of the last padding byte has to be noticed.
        for (std::size_t length = 0; length < file.size(); ++length) {
            CAPTURE(length);
            if (rle) {
                // A cut after the last end of line still holds the whole picture.
                try {
                    // The result is ignored because both outcomes are allowed here. The test fails
                    // only on a different message or on an exception that is not an AppError.
                    decodeBmp(file.substr(0, length));
                } catch (const AppError& e) {
                    CHECK(std::string(e.what()) == "Bitmap image is not valid");
                }
            } else {
                checkInvalid(file.substr(0, length));
            }
        }
        // Single-byte damage anywhere: either a picture or the error, never more
        // (run under the sanitizer build to see out-of-bounds reads).
        std::uint32_t seed = 12345;
        for (std::size_t at = 0; at < file.size(); ++at) {
            std::string damaged = file;
            // Unsigned arithmetic wraps modulo 2^32, and the fixed start value gives the same
            // damage in every run, so a failure can be repeated. The byte is taken from the top of
            // the seed, as the low bits of such a generator repeat after a short period.
            seed = seed * 1103515245 + 12345;
            damaged[at] = static_cast<char>(seed >> 24);
            try {
                const Bitmap picture = decodeBmp(damaged);
                // Damage to a pixel or to an unused field still leaves a readable file, so a
                // picture is a valid result; it must then have pixels.
                CHECK(!picture.empty());
            } catch (const AppError& e) {
                CHECK(std::string(e.what()) == "Bitmap image is not valid");
            }
        }
    }
}

namespace {

// A 24-bit picture whose every pixel differs from its neighbours, as stored.
BmpLayout patterned24(int width, int height) {
    // Rounds the row up to a multiple of four: width 3 gives 9 bytes, stored as 12, and width 1001
    // gives 3003, stored as 3004.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    std::string pixels(rowBytes * static_cast<std::size_t>(height < 0 ? -height : height), '\0');
    // The second term is the row number times 13, so consecutive rows start with different values.
    // Padding bytes get the pattern too, so a reader that took them for pixels would be caught.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<char>(i * 7 + i / rowBytes * 13);
    return {.width = width, .height = height, .pixels = pixels};
}

// The file, with `gap` bytes between the headers and the pixels.
std::string withGap(const BmpLayout& layout, std::size_t gap) {
    std::string file = buildBmp(layout);
    // The pixels are the last part of the built file, so their start follows from the two sizes
    // without knowing the header or palette length.
    const std::size_t pixelsAt = file.size() - layout.pixels.size();
    file.insert(pixelsAt, gap, '\x55');
    patch32(file, 2, static_cast<std::uint32_t>(file.size()));
    // Without the new offset the reader would take the 0x55 filler for the first pixels. The size
    // field is brought up to date as well, so that the gap is the only unusual thing about the
    // file.
    patch32(file, 10, static_cast<std::uint32_t>(pixelsAt + gap));
    return file;
}

void writeFile(const std::string& path, const std::string& contents) {
    File file(path, File::Mode::CreateOrReplace);
    file.write(contents.data(), contents.size());
    file.close();
}

// A frame pixel keeps its colour in the low 24 bits, and the rest must be zero. This is checked
// apart from the comparison with the 24-bit picture, which has no such byte.
bool topBytesZero(const Frame& frame) {
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.row(y)[x] >> 24) return false;
    return true;
}

}  // namespace

TEST_CASE("a bitmap file read as 32-bit pixels is its 24-bit picture, widened") {
    test::ScratchFolder folder;
    struct Case {
        // Owns its text, unlike the name in ReadCase, because some names are put together at run
        // time.
        std::string name;
        std::string file;
    };
    std::vector<Case> cases;
    for (const ReadCase& c : readCases()) cases.push_back({c.name, buildBmp(c.layout)});
    // 24-bit files take their own way, a strip of rows at a time: rows of every
    // padding, pictures of several strips, either row order, the pixels after a
    // gap longer than the part read first.
    for (const int width : {1, 2, 3, 5, 1001}) {
        // At width 1001 a row takes 3004 bytes, so 97 rows come to 291388 bytes of pixels. Widths
        // 1, 2 and 3 need 1, 2 and 3 bytes of padding.
        cases.push_back({"24 bpp bottom-up, width " + std::to_string(width), buildBmp(patterned24(width, 97))});
        cases.push_back({"24 bpp top-down, width " + std::to_string(width), buildBmp(patterned24(width, -97))});
    }
    cases.push_back({"24 bpp after a gap of 10000 bytes", withGap(patterned24(7, 5), 10000)});
    cases.push_back({"8 bpp after a gap of 10000 bytes",
                     withGap({.width = 2, .height = 1, .bitsPerPixel = 8, .palette = {R, G}, .pixels = bytes({0, 1, 0, 0})},
                             10000)});
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        const std::string path = folder.file("picture.bmp");
        writeFile(path, c.file);
        Frame frame;
        readBmpFile(path, frame);
        // The expected picture comes from decodeBmp on the same bytes, so a fault shared by both
        // readers would show only in the tests with literal colours.
        CHECK(frame == decodeBmp(c.file));
        CHECK(topBytesZero(frame));
    }
}

TEST_CASE("reading the next picture into a frame reuses its memory") {
    test::ScratchFolder folder;
    // The first two pictures have 1200 pixels each, 40 x 30 and 30 x 40, and the third has 6. None
    // is larger than the first, so no read after it has a reason to allocate.
    const std::string first = folder.file("1.bmp"), second = folder.file("2.bmp"), small = folder.file("3.bmp");
    writeFile(first, buildBmp(patterned24(40, 30)));
    writeFile(second, buildBmp(patterned24(30, -40)));
    writeFile(small, buildBmp(patterned24(3, 2)));
    Frame frame;
    readBmpFile(first, frame);
    const std::uint32_t* memory = frame.data();
    // The small picture comes before the return to the first one, which shows that shrinking to 6
    // pixels does not give up the memory needed for 1200.
    for (const std::string& path : {second, small, first}) {
        CAPTURE(path);
        readBmpFile(path, frame);
        CHECK(frame.data() == memory);
        // Comparing with a separate read shows that no pixels of the previous picture remain in
        // the reused memory.
        CHECK(frame == readBmpFile(path));
    }
}

TEST_CASE("a damaged bitmap file read as 32-bit pixels fails as it does at 24 bits") {
    test::ScratchFolder folder;
    const std::string path = folder.file("damaged.bmp");
    std::vector<DamageCase> cases = damagedFiles();
    // A 24-bit file cut anywhere: in its headers, in the gap, in any strip.
    const std::string whole = withGap(patterned24(1001, 200), 5000);
    for (const std::size_t length : {std::size_t{0}, std::size_t{20}, std::size_t{60}, std::size_t{7000},
                                     whole.size() / 2, whole.size() - 1})
        cases.push_back({"24 bpp cut short", whole.substr(0, length)});
    for (const DamageCase& c : cases) {
        CAPTURE(std::string(c.name));
        // The cut files all share one name, so the size is what tells them apart in a failure
        // report.
        CAPTURE(c.file.size());
        writeFile(path, c.file);
        Frame frame;
        CHECK_THROWS_WITH_AS(readBmpFile(path, frame), "Bitmap image is not valid", AppError);
    }
    Frame frame;
    // A file that cannot be opened is a different error from one with bad contents, so it must not
    // be reported as an invalid bitmap.
    CHECK_THROWS_AS(readBmpFile(folder.file("absent.bmp"), frame), InOutError);
}

TEST_CASE("a bitmap larger than the show can hold is refused from its header, at once") {
    // RLE data may declare 256 pixels a byte, so a file of half a megabyte can
    // declare a picture just past the limit, which would take 200 MiB at 24 bits
    // and more as a frame. Each row: runs of 255 pixels, then the end of line.
    const int side = 8200;
    REQUIRE(std::uint64_t{side} * side > kMaxPicturePixels);
    std::string rows;
    for (int y = 0; y < side; ++y) {
        // A run holds at most 255 pixels, so a row of 8200 takes 32 full runs and one of 40. That
        // is 66 bytes, or 68 with the end of line.
        for (int x = 0; x < side; x += 255) rows += bytes({std::min(255, side - x), 1});
        rows += bytes({0, 0});
    }
    rows += bytes({0, 1});
    const std::string file =
        buildBmp({.width = side, .height = side, .bitsPerPixel = 8, .compression = 1, .palette = {R, G},
                  .pixels = rows});
    // Rules out the other reason for a refusal, a picture too large for its data. The file has
    // about 557 KB, enough for some 142 million pixels at 256 a byte, against the 67 million
    // declared.
    REQUIRE(file.size() * 256 > std::uint64_t{side} * side);  // the file could hold that many RLE pixels

    test::ScratchFolder folder;
    const std::string path = folder.file("large.bmp");
    writeFile(path, file);
    // Started after the file has been built and written, so only the three refusals below count
    // towards the limit.
    const auto started = std::chrono::steady_clock::now();
    CHECK_THROWS_WITH_AS(decodeBmp(file), "Bitmap image is not valid", AppError);
    CHECK_THROWS_WITH_AS(readBmpFile(path), "Bitmap image is not valid", AppError);
    Frame frame;
    CHECK_THROWS_WITH_AS(readBmpFile(path, frame), "Bitmap image is not valid", AppError);
    // Refused before the pixels get memory: allocating and filling them alone
    // would take longer than this.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    CHECK(ms < e2e::timeLimitMs(100));
}
