// Writes the seed corpus of every fuzz target, made with the project's own
// writers (bitmaps, data lines) and libjpeg's compressor, into
// <folder>/<target>/. Usage: make_seeds <corpus folder>
#include "imaging/bitmap.h"
#include "imaging/bmp_file.h"
#include "imaging/exif_block.h"
#include "fakes/test_jpeg.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

using namespace ssaver;
namespace fs = std::filesystem;

// Creates the folder on each call, so no seed function has to prepare one, and replaces a file
// left by an earlier run. Binary mode matters: in text mode Windows would turn each "\n" into
// "\r\n" and change pictures and separators.
void put(const fs::path& folder, const std::string& name, const std::string& bytes) {
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so this check catches it too. The
    // exception goes up to main, which stops there and keeps the seeds already written.
    if (!out) throw std::runtime_error("cannot write " + (folder / name).string());
}

// Every value gets its CR LF, the last one too, so an empty string is an empty line and not a
// missing one: {"3", ""} gives "3\r\n\r\n".
std::string lines(std::initializer_list<std::string> values) {
    std::string text;
    for (const std::string& v : values) text += v + "\r\n";
    return text;
}

// A picture with a different colour in every pixel, so scaling and row order show.
Bitmap gradient(int width, int height) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.row(y) + 3 * x;
            // The casts keep the low byte only. In the 5x3 seed nothing wraps: pixel (4, 2) gets
            // 160, 120, 150. From x = 7 on, x * 40 = 280 would come out as 24.
            p[0] = static_cast<std::uint8_t>(x * 40);
            p[1] = static_cast<std::uint8_t>(y * 60);
            p[2] = static_cast<std::uint8_t>((x + y) * 25);
        }
    return picture;
}

// Low byte first, whatever the machine's own byte order; bits above 16 are dropped. le32 builds on
// it with the low half first, so 0x0000FF becomes FF 00 00 00.
void le16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8 & 0xFF);
}
void le32(std::string& s, std::uint32_t v) {
    le16(s, v & 0xFFFF);
    le16(s, v >> 16);
}

// A bitmap with a 40-byte (or larger) info header, built field by field.
std::string windowsBmp(int width, int height, int bits, std::uint32_t compression,
                       const std::vector<std::uint32_t>& palette, const std::string& pixels,
                       const std::vector<std::uint32_t>& masks = {}, std::uint32_t headerSize = 40) {
    std::string info;
    le32(info, headerSize);
    le32(info, static_cast<std::uint32_t>(width));
    // A negative height marks a top-down bitmap. The cast keeps its two's complement bits, so -2
    // is stored as FE FF FF FF.
    le32(info, static_cast<std::uint32_t>(height));
    le16(info, 1);
    le16(info, static_cast<unsigned>(bits));
    le32(info, compression);
    le32(info, static_cast<std::uint32_t>(pixels.size()));
    le32(info, 2835);
    le32(info, 2835);
    le32(info, static_cast<std::uint32_t>(palette.size()));
    le32(info, 0);
    for (std::uint32_t m : masks) le32(info, m);  // part of a V4/V5 header
    // The fields above fill 40 bytes, so the masks start at offset 40. A larger header keeps them
    // and is padded with zeros to its size; a 40-byte one has them cut off here and added again
    // below, so they follow the header instead of being counted in it.
    info.resize(headerSize, '\0');
    if (headerSize == 40)
        for (std::uint32_t m : masks) le32(info, m);  // BI_BITFIELDS after a 40-byte header
    for (std::uint32_t c : palette) le32(info, c);
    std::string file = "BM";
    // The file header is 14 bytes: "BM" and three 32-bit fields. By now info also holds masks and
    // palette, so the second sum below is where the pixels start. For mono.bmp info is 40 + 8 = 48
    // bytes, the pixels start at 62 and the file is 70 bytes long.
    le32(file, static_cast<std::uint32_t>(14 + info.size() + pixels.size()));
    le32(file, 0);
    le32(file, static_cast<std::uint32_t>(14 + info.size()));
    return file + info + pixels;
}

// The OS/2 form: a 12-byte header and 3-byte palette entries.
std::string coreBmp(int width, int height, int bits, const std::string& palette, const std::string& pixels) {
    // This header has 16-bit sizes and no field for the number of colours. With the two entries of
    // os2_core8.bmp only the pixel offset, 14 + 12 + 6 = 32, shows that the palette is shorter
    // than the 256 entries 8 bits could address.
    std::string info;
    le32(info, 12);
    le16(info, static_cast<unsigned>(width));
    le16(info, static_cast<unsigned>(height));
    le16(info, 1);
    le16(info, static_cast<unsigned>(bits));
    std::string file = "BM";
    le32(file, static_cast<std::uint32_t>(14 + 12 + palette.size() + pixels.size()));
    le32(file, 0);
    le32(file, static_cast<std::uint32_t>(14 + 12 + palette.size()));
    return file + info + palette + pixels;
}

// Takes int so that values such as 0xFF need no cast in the lists; each is narrowed to one byte.
// Zeros are kept, as the string grows by characters and not from a C string.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

void bmpSeeds(const fs::path& folder) {
    put(folder, "rgb24_bottom_up.bmp", encodeBmp(gradient(5, 3)));
    put(folder, "rgb24_1x1.bmp", encodeBmp(gradient(1, 1)));
    const std::vector<std::uint32_t> two = {0x000000, 0xFFFFFF};
    // Rows are padded to 4 bytes. Nine pixels at one bit need two bytes, the ninth being the top
    // bit of the second, and two more fill the row.
    put(folder, "mono.bmp", windowsBmp(9, 2, 1, 0, two, bytes({0xA5, 0x80, 0, 0, 0x5A, 0x00, 0, 0})));
    const std::vector<std::uint32_t> four = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080};
    put(folder, "pal4.bmp", windowsBmp(3, 2, 4, 0, four, bytes({0x01, 0x20, 0, 0, 0x33, 0x10, 0, 0})));
    // The last pixel has index 9, past the four palette entries, so the reader meets an index
    // without a colour.
    put(folder, "pal8_top_down.bmp", windowsBmp(2, -2, 8, 0, four, bytes({0, 1, 0, 0, 2, 9, 0, 0})));
    put(folder, "rgb565.bmp", windowsBmp(2, 2, 16, 3, {}, bytes({0x1F, 0x00, 0xE0, 0x07, 0x00, 0xF8, 0xFF, 0xFF}),
                                         {0xF800, 0x07E0, 0x001F}));
    put(folder, "rgb555.bmp", windowsBmp(2, 1, 16, 0, {}, bytes({0x1F, 0x7C, 0xE0, 0x03})));
    put(folder, "rgb32.bmp", windowsBmp(1, 2, 32, 0, {}, bytes({1, 2, 3, 4, 5, 6, 7, 8})));
    put(folder, "v5_bitfields32.bmp",
        windowsBmp(1, 1, 32, 3, {}, bytes({0x10, 0x20, 0x30, 0xFF}), {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                   124));
    // RLE8: a run, absolute bytes, a delta, an end of line, an end of picture.
    put(folder, "rle8.bmp", windowsBmp(6, 3, 8, 1, four,
                                        bytes({3, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 2, 1, 2, 2, 0, 0, 0, 1})));
    // The first row gets a run of four and then three absolute pixels, seven for a width of six,
    // so the reader meets data that runs over the row's end.
    put(folder, "rle4.bmp", windowsBmp(6, 2, 4, 2, four, bytes({4, 0x12, 0, 3, 0x30, 0x10, 0, 0, 6, 0x21, 0, 1})));
    put(folder, "os2_core8.bmp", coreBmp(2, 2, 8, bytes({0, 0, 255, 0, 255, 0}), bytes({0, 1, 0, 0, 1, 0, 0, 0})));
    put(folder, "os2_core24.bmp", coreBmp(1, 1, 24, "", bytes({9, 8, 7, 0})));
}

std::string jpeg(int width, int height, int components, J_COLOR_SPACE space, bool progressive, int quality) {
    ssaver::testing::TestJpegSettings settings;
    settings.width = width;
    settings.height = height;
    settings.input = space;
    settings.quality = quality;
    settings.progressive = progressive;
    // components only sizes the row, so it has to match what space needs: 3 for RGB, 1 for grey, 4
    // for CMYK.
    const std::size_t rowSize = static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
    return ssaver::testing::testJpeg(settings, [&](int y, JSAMPLE* row) {
        for (std::size_t i = 0; i < rowSize; ++i) row[i] = static_cast<unsigned char>(i * 37 + static_cast<unsigned>(y) * 11);
    });
}

void jpegSeeds(const fs::path& folder) {
    put(folder, "rgb_8x8.jpg", jpeg(8, 8, 3, JCS_RGB, false, 75));
    // Neither 17 nor 9 is a multiple of 8, so the blocks at the right and bottom edges are only
    // partly covered by the picture.
    put(folder, "rgb_17x9.jpg", jpeg(17, 9, 3, JCS_RGB, false, 50));
    put(folder, "grey_8x8.jpg", jpeg(8, 8, 1, JCS_GRAYSCALE, false, 90));
    put(folder, "progressive_16x16.jpg", jpeg(16, 16, 3, JCS_RGB, true, 60));
    put(folder, "cmyk_8x8.jpg", jpeg(8, 8, 4, JCS_CMYK, false, 75));
    const std::string whole = jpeg(16, 8, 3, JCS_RGB, false, 75);
    put(folder, "truncated.jpg", whole.substr(0, whole.size() / 2));
}

// JPEG files with a camera's EXIF block: both byte orders, the tag first or
// after another entry, and a block cut off inside the tag.
void exifSeeds(const fs::path& folder) {
    using namespace ssaver::testing;
    const std::string plain = jpeg(8, 8, 3, JCS_RGB, false, 75);
    put(folder, "intel_6.jpg", withExif(plain, orientationExif(6, false)));
    put(folder, "motorola_8.jpg", withExif(plain, orientationExif(8, true)));
    put(folder, "tag_only_3.jpg", withExif(plain, exifBody(false, {{0x0112, 3, 1, 3}})));
    const std::string exif = orientationExif(5, true);
    // The block is cut before it goes into the JPEG, so the picture data itself stays whole.
    put(folder, "cut_in_tag.jpg", withExif(plain, exif.substr(0, exif.size() - 10)));
}

// Line n of a valid "Data.dat": colours in 11-13, 15-20 and 49-51, the sound
// mode in 24, rescaling in 33, the display mode in 34, launch text in 39,
// monitors in 48.
std::string showSettings(const std::string& soundMode) {
    std::string text;
    // A line's number is its only meaning, so unused numbers must still give an empty line;
    // skipping one would shift all that follow. The colours use three notations: 255, $80 (128)
    // and 0x10 (16).
    for (int n = 1; n <= 51; ++n) {
        std::string value;
        switch (n) {
            case 3: value = "Press F12 to order"; break;
            case 4: value = "https://example.org/"; break;
            case 5: value = "example.org"; break;
            case 6: value = "someone@example.org"; break;
            case 7: value = "Write to us"; break;
            case 11: case 15: case 18: case 49: value = "255"; break;
            case 12: case 16: case 19: case 50: value = "$80"; break;
            case 13: case 17: case 20: case 51: value = "0x10"; break;
            case 24: value = soundMode; break;
            case 33: value = "0"; break;
            case 34: value = "1"; break;
            case 39: value = "order"; break;
            case 48: value = "True"; break;
            default: value = ""; break;
        }
        text += value + "\r\n";
    }
    return text;
}

void dataSeeds(const fs::path& root) {
    const fs::path integers = root / "integer_text";
    const char* texts[] = {"0", "-2147483648", "2147483647", "2147483648", "$FFFFFFFF", "0x1f", "X7F",
                           "  -12", "+5", "12a", "", "0x"};
    int n = 0;
    // Names come from the position in the list, so a text put in the middle renames those after
    // it.
    for (const char* t : texts) put(integers, "int" + std::to_string(n++), t);

    const fs::path settings = root / "show_settings";
    put(settings, "valid.dat", showSettings("0"));
    put(settings, "keep_volume.dat", showSettings("2"));
    put(settings, "bad_sound_mode.dat", showSettings("loud"));
    // The literal is split after \x1A because a hex escape takes every hex digit that follows, and
    // the "a" and "f" of "after" would join it.
    put(settings, "ctrl_z_and_lone_cr.dat", "a\rb\r\nc\n\x1A" "after");

    // First byte: '0' reads line 3 in milliseconds, '1' as a speed level.
    const fs::path slides = root / "slide_descriptor";
    // The target tests the lowest bit of this byte: '0' is 0x30 and even, '1' is 0x31 and odd. It
    // also creates "music.mid" itself, so this name exists there, while "none.mid" below does not.
    put(slides, "normal.dat", "0" + lines({"5", "12", "40", "music.mid", "1"}));
    put(slides, "speed_level.dat", "1" + lines({"3", "0", "4", "", ""}));
    put(slides, "style_text.dat", "0" + lines({"-1", "128:Fade", "70000", "none.mid", "0"}));
    // 2147484 seconds are 2147484000 ms, just over the 2147483647 the target accepts as an
    // interval.
    put(slides, "huge_seconds.dat", "0" + lines({"2147484", "$FF", "x10"}));

    // Must stay equal to kPartSeparator in fuzz_folder.h; otherwise a seed would reach the target
    // as one single part.
    const std::string sep = "\n=====\n";
    const fs::path config = root / "config_texts";
    put(config, "all_three.txt", lines({"Settings", "Volume", "&OK"}) + sep + showSettings("1") + sep +
                                     "A show of the sea.\r\nSecond line\nthird\rfourth");
    put(config, "language_only.txt", lines({"Einstellungen", "Lautst\xE4rke", "&OK"}));
    // Starting with the separator makes the first part empty but present, so the target writes an
    // empty "Language.dat" instead of removing it.
    put(config, "silent_no_language.txt", sep + showSettings("0") + sep + "\r\n");
}

void resampleSeeds(const fs::path& folder) {
    // Bytes 0-7: source width and height, target width and height, each
    // 1 + (16-bit value mod 300); then pixels, repeated as needed.
    const int sizes[][4] = {{4, 4, 9, 7}, {300, 2, 1, 300}, {1, 1, 5, 5}, {17, 13, 3, 2}};
    int n = 0;
    for (const auto& s : sizes) {
        std::string data;
        // One is taken off because the target adds it back: 300 is stored as 299, and 1 + 299 %
        // 300 is 300 again.
        for (int v : s) le16(data, static_cast<unsigned>(v - 1));
        data += bytes({0, 255, 128, 7, 200, 33, 90, 255, 0});
        put(folder, "sizes" + std::to_string(n++), data);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <corpus folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    try {
        bmpSeeds(root / "bmp");
        jpegSeeds(root / "jpeg");
        exifSeeds(root / "exif_orientation");
        // Gets the root, unlike the others, because it fills the folders of four targets.
        dataSeeds(root);
        resampleSeeds(root / "resample");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
