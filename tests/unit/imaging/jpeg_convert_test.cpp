// JPEG decoding and conversion against pictures compressed here with the
// library's own compressor: colour spaces, sizes, errors and what the
// conversion leaves in the folder.
#include "base/error.h"
#include "base/file.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"
#include "imaging/scratch_folder.h"
#include "fakes/test_jpeg.h"

#include "../e2e/harness/time_limit.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

using namespace ssaver;
using ssaver::test::ScratchFolder;

namespace {

// Compresses small pictures with the JPEG library, decodes them through each entry point and
// compares the pixels within a tolerance, or the library's error code exactly. A JpegSource holds
// raw samples and compressJpeg turns them into a file; withSize and withScans then alter that file
// to declare more than it holds or to repeat its work. decodeJpeg is checked first against known
// colours and then becomes the reference for files read in chunks, rows handed over in strips and
// converted bitmaps. The conversion tests also check which files remain, since a successful
// conversion removes the JPEG and a failed one must keep it.
struct JpegSource {
    int width;
    int height;
    J_COLOR_SPACE input;  // layout of `samples`
    J_COLOR_SPACE stored;  // colour space inside the file
    bool adobeMarker;
    std::vector<std::uint8_t> samples;
};

std::string compressJpeg(const JpegSource& s, int quality = 95, bool progressive = false) {
    testing::TestJpegSettings settings;
    settings.width = s.width;
    settings.height = s.height;
    settings.input = s.input;
    settings.stored = s.stored;
    settings.adobeMarker = s.adobeMarker;
    settings.quality = quality;
    settings.progressive = progressive;
    // Samples are packed without row padding, one byte a component, so row y starts at y *
    // rowSize. A CMYK row of 16 pixels takes 64 bytes.
    const std::size_t rowSize = static_cast<std::size_t>(s.width) * static_cast<std::size_t>(testing::componentsOf(s.input));
    return testing::testJpeg(settings, [&](int y, JSAMPLE* row) {
        std::copy_n(&s.samples[static_cast<std::size_t>(y) * rowSize], rowSize, row);
    });
}

// A 16 x 16 picture of four flat 8 x 8 quadrants, each given as its samples.
std::vector<std::uint8_t> quadrants(const std::vector<std::vector<std::uint8_t>>& q) {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The quadrant number is 2 for the lower half plus 1 for the right half: pixel (12, 3)
            // takes entry 1, top right, and (3, 12) takes entry 2, bottom left.
            const auto& sample = q[(y / 8) * 2 + x / 8];
            out.insert(out.end(), sample.begin(), sample.end());
        }
    return out;
}

std::uint32_t colourAt(const Bitmap& b, int x, int y) {
    // The decoded bitmap stores blue first, while the samples given to the compressor start with
    // red; this brings both to 0xRRGGBB.
    const std::uint8_t* p = b.row(y) + 3 * x;
    return static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
}

bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        // Channels are compared one by one, as a difference of 1 in red would be 65536 in the
        // whole number. The casts to int come before the subtraction, which would otherwise wrap
        // for a negative difference.
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

// An RGB picture of gentle ramps (steep edges would blur under chroma
// subsampling), where neighbouring pixels differ, of any size.
JpegSource rgbPattern(int width, int height) {
    JpegSource s{width, height, JCS_RGB, JCS_YCbCr, false, {}};
    // The largest x + y is span - 2, so no channel exceeds 255. Red grows to the right and green
    // downwards, so a mirrored or turned picture does not match.
    const int span = width + height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            s.samples.push_back(static_cast<std::uint8_t>(x * 255 / span));
            s.samples.push_back(static_cast<std::uint8_t>(y * 255 / span));
            s.samples.push_back(static_cast<std::uint8_t>((x + y) * 255 / span));
        }
    return s;
}

std::size_t frameHeader(const std::string& jpeg) {
    // Finds the header of a baseline file only. A progressive file marks its frame with 0xFF 0xC2,
    // so it would stop at the REQUIRE.
    const std::size_t at = jpeg.find("\xFF\xC0");
    REQUIRE(at != std::string::npos);
    return at;
}

std::string withSize(const std::string& jpeg, int width, int height) {
    // Called only for its check, so that a file without a baseline frame header stops the test
    // here; the returned position is not needed.
    frameHeader(jpeg);
    return testing::withFrameSize(jpeg, width, height);
}

std::string jpegError(int code) { return "JPEG error #" + std::to_string(code); }

int scanCount(const std::string& jpeg) {
    int scans = 0;
    // Compressed data cannot imitate this marker, because the format puts a zero after each 0xFF
    // byte that occurs in it. Each hit is therefore a scan, as long as no other segment happens to
    // contain the pair.
    for (std::size_t at = jpeg.find("\xFF\xDA"); at != std::string::npos; at = jpeg.find("\xFF\xDA", at + 2)) ++scans;
    return scans;
}

// The progressive file with its last scan repeated until it has `scans` of
// them. The decoder only warns of the repetition and walks every block of the
// picture again for each copy: a few bytes each, and no end of work.
std::string withScans(const std::string& jpeg, int scans) {
    // The copy runs from the last scan's marker to just before the end-of-image marker, so it
    // includes the scan's header and its data. Tables defined earlier stay in force and need no
    // copy.
    const std::size_t last = jpeg.rfind("\xFF\xDA");
    const std::size_t end = jpeg.size() - 2;  // the end-of-image marker
    const std::string scan = jpeg.substr(last, end - last);
    std::string out = jpeg.substr(0, end);
    // Counts from the scans already present, so `scans` is the total and not the number added. A
    // file that already has as many is returned with the same scans.
    for (int n = scanCount(jpeg); n < scans; ++n) out += scan;
    return out + "\xFF\xD9";
}

void writeText(const std::string& path, const std::string& text) {
    File f(path, File::Mode::CreateOrReplace);
    f.write(text.data(), text.size());
    f.close();
}

}  // namespace

TEST_CASE("JPEG pictures of each colour space decode to 24-bit colour") {
    constexpr std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, Grey = 0x808080;
    struct Case {
        const char* name;
        JpegSource source;
        std::uint32_t expected[4];  // top left, top right, bottom left, bottom right
    };
    // In the Adobe cases 255 means no ink, so {255, 0, 0, 255} is full magenta and yellow, which
    // makes red. Without the marker 0 means no ink and the same red is {0, 255, 255, 0}. Grey
    // comes from black alone: 128 when inverted, or 255 - 127 = 128 when not.
    const Case cases[] = {
        {"RGB", {16, 16, JCS_RGB, JCS_YCbCr, false, quadrants({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}})},
         {R, G, B, W}},
        {"greyscale", {16, 16, JCS_GRAYSCALE, JCS_GRAYSCALE, false, quadrants({{0}, {85}, {170}, {255}})},
         {0, 0x555555, 0xAAAAAA, W}},
        {"Adobe CMYK, inks inverted",
         {16, 16, JCS_CMYK, JCS_CMYK, true,
          quadrants({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}})},
         {R, G, B, Grey}},
        {"Adobe YCCK, inks inverted",
         {16, 16, JCS_CMYK, JCS_YCCK, true,
          quadrants({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}})},
         {R, G, B, Grey}},
        {"plain CMYK without Adobe's marker",
         {16, 16, JCS_CMYK, JCS_CMYK, false,
          quadrants({{0, 255, 255, 0}, {255, 0, 255, 0}, {255, 255, 0, 0}, {0, 0, 0, 127}})},
         {R, G, B, Grey}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        const Bitmap picture = decodeJpeg(compressJpeg(c.source));
        REQUIRE(picture.width() == 16);
        REQUIRE(picture.height() == 16);
        // The points lie well inside the quadrants, away from the edges at 8 where subsampled
        // chroma mixes neighbouring colours.
        const int at[4][2] = {{3, 3}, {12, 3}, {3, 12}, {12, 12}};
        for (int i = 0; i < 4; ++i) {
            CAPTURE(i);
            const std::uint32_t got = colourAt(picture, at[i][0], at[i][1]);
            CAPTURE(got);
            // JPEG is lossy, so a small error in each channel is accepted. It is far smaller than
            // the distance between any two colours expected here.
            CHECK(near(got, c.expected[i], 10));
        }
        // No tolerance applies here: a grey file has a single component, so the three channels
        // must be equal in every pixel.
        if (c.source.input == JCS_GRAYSCALE)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const std::uint8_t* p = picture.row(y) + 3 * x;
                    CHECK((p[0] == p[1] && p[1] == p[2]));
                }
    }
}

TEST_CASE("JPEG pictures of odd sizes keep their size and orientation") {
    // None of the sizes fills whole 8 x 8 blocks, so the decoder has to cut off the part of the
    // last blocks that lies outside the picture. The pair 17 x 9 and 9 x 17 would reveal swapped
    // sides.
    const int sizes[][2] = {{1, 1}, {17, 9}, {9, 17}, {33, 2}};
    for (const auto& size : sizes) {
        CAPTURE(size[0]);
        CAPTURE(size[1]);
        const JpegSource source = rgbPattern(size[0], size[1]);
        const Bitmap picture = decodeJpeg(compressJpeg(source, 100));
        REQUIRE(picture.width() == size[0]);
        REQUIRE(picture.height() == size[1]);
        for (int y = 0; y < size[1]; ++y)
            for (int x = 0; x < size[0]; ++x) {
                const std::uint8_t* s = &source.samples[(static_cast<std::size_t>(y) * size[0] + x) * 3];
                const std::uint32_t want = static_cast<std::uint32_t>(s[0]) << 16 | s[1] << 8 | s[2];
                // Subsampled chroma is shared between neighbouring pixels, so the ramps come back
                // less exactly than flat areas even at quality 100, and the tolerance is wider.
                CHECK(near(colourAt(picture, x, y), want, 24));
            }
    }
}

TEST_CASE("JPEG data the library rejects raises its message code") {
    const std::string good = compressJpeg(rgbPattern(16, 8));
    struct Case {
        const char* name;
        std::string file;
        int code;
    };
    // The expected codes are the library's own constants, so the test follows the numbering of the
    // library it is built with.
    const Case cases[] = {
        {"empty", "", JERR_INPUT_EMPTY},
        {"not a JPEG", "BM this is a bitmap, not a JPEG", JERR_NO_SOI},
        {"only the start marker", good.substr(0, 2), JERR_NO_IMAGE},
        {"zero width", withSize(good, 0, 8), JERR_EMPTY_IMAGE},
        {"more pixels than a bitmap may hold", withSize(good, 65000, 65000), JERR_IMAGE_TOO_BIG},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        CHECK_THROWS_WITH_AS(decodeJpeg(c.file), jpegError(c.code).c_str(), AppError);
        const std::string path = folder.file("bad.jpg");
        writeText(path, c.file);
        // The file reader feeds the library in another way than the in-memory one, yet has to
        // report the same code.
        CHECK_THROWS_WITH_AS(readJpegFile(path), jpegError(c.code).c_str(), AppError);
    }
}

TEST_CASE("a decode at an eighth within the stored size's limits meets every fault the full decode meets") {
    const std::string good = compressJpeg(rgbPattern(64, 48));
    JpegSource grey{512, 512, JCS_GRAYSCALE, JCS_GRAYSCALE, false, {}};
    grey.samples.assign(std::size_t{512} * 512, 0x80);
    const std::string progressive = compressJpeg(grey, 75, true);
    JpegSource cmyk{64, 64, JCS_CMYK, JCS_CMYK, false, {}};
    cmyk.samples.assign(std::size_t{64} * 64 * 4, 0x40);
    std::string badTable = good;
    const std::size_t table = badTable.find("\xFF\xC4");
    REQUIRE(table != std::string::npos);
    // A table segment has its marker, a two-byte length and one byte for class and number, so the
    // 16 counts of codes per length start at offset 5. Setting each to 127 claims 2032 codes,
    // where a table may have 256 at most.
    for (int n = 0; n < 16; ++n) badTable[table + 5 + static_cast<std::size_t>(n)] = '\x7F';  // codes past 256
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"a good picture", good},
        {"a progressive one", progressive},
        {"CMYK", compressJpeg(cmyk, 75, true)},
        {"cut short, which both fill out", good.substr(0, good.size() * 2 / 3)},
        {"not a JPEG", "BM this is a bitmap, not a JPEG"},
        {"only the start marker", good.substr(0, 2)},
        {"a Huffman table of too many codes", badTable},
        {"one scan more than allowed", withScans(progressive, kMaxJpegScans + 1)},
        // An eighth of it, 1024 x 1024, would pass any file.
        {"a tiny file declaring 8192 x 8192", withSize(good, 8192, 8192)},
        {"more pixels than a bitmap may hold", withSize(good, 65000, 65000)},
    };
    // Returns the message, or an empty string when the decode succeeds, so that two outcomes
    // compare as plain strings. Only AppError is caught; anything else fails the test.
    const auto fault = [](const std::string& file, const JpegDecoding& how) -> std::string {
        try {
            decodeJpeg(file, how);
        } catch (const AppError& error) {
            return error.what();
        }
        return "";
    };
    JpegDecoding eighth;
    eighth.scaleDenominator = 8;
    // Without this the size rules would see only the scaled picture: 8192 x 8192 becomes 1024 x
    // 1024, and the file would pass at an eighth but fail in full.
    eighth.limitStoredSize = true;
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        const std::string full = fault(c.file, {});
        CHECK(fault(c.file, eighth) == full);
    }
    // The loop only shows that both decodes agree, which they would also do if neither noticed the
    // fault. These two checks pin down the errors themselves.
    CHECK(fault(withSize(good, 8192, 8192), {}) == jpegError(JERR_IMAGE_TOO_BIG));
    CHECK(fault(badTable, {}) == jpegError(JERR_BAD_HUFF_TABLE));
}

namespace {

// Keeps what decodeJpegRows hands over, row after row.
class CollectedRows final : public JpegRowReceiver {
public:
    void start(int width, int height) override {
        // Lets a test play a receiver that cannot get its memory. The error must reach the caller
        // of decodeJpegRows unchanged.
        if (refuse) throw AppError("no room");
        picture = Bitmap(width, height);
    }
    void takeRows(const std::uint8_t* const* rows, int count) noexcept override {
        // `next` carries on from the previous call, as `rows` holds only the current strip. The
        // bound keeps surplus rows from being written past the picture, and the loop cannot throw,
        // as noexcept demands; the memory comes from start().
        for (int i = 0; i < count && next < picture.height(); ++i, ++next)
            std::copy(rows[i], rows[i] + 3 * picture.width(), picture.row(next));
        // Adds 1 for a call that brings rows and 0 for an empty one, so the total is the number of
        // strips.
        calls += count > 0;
    }

    bool refuse = false;
    Bitmap picture;
    int next = 0;
    int calls = 0;
};

}  // namespace

TEST_CASE("JPEG rows handed over strip by strip make the picture that decodes whole") {
    // Strips are 16 rows: one partial strip, exact strips, a partial last strip,
    // a scaled decode and the colour conversion of CMYK.
    struct Case {
        const char* name;
        JpegSource source;
        int scaleDenominator;
    };
    const Case cases[] = {
        {"one pixel", rgbPattern(1, 1), 1},
        {"two exact strips", rgbPattern(5, 32), 1},
        {"a partial last strip", rgbPattern(23, 41), 1},
        {"scaled", rgbPattern(23, 41), 2},
        {"CMYK", {16, 16, JCS_CMYK, JCS_CMYK, true, quadrants({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}})}, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        const std::string jpeg = compressJpeg(c.source);
        JpegDecoding how;
        how.scaleDenominator = c.scaleDenominator;
        CollectedRows rows;
        decodeJpegRows(jpeg, how, rows);
        // Shows that every row arrived. Missing rows at the end would otherwise be noticed only by
        // the comparison of pixels.
        CHECK(rows.next == rows.picture.height());
        // Rounds up to whole strips of 16: 41 rows make 3 strips, 32 make 2 and a single row makes
        // 1. The height is that of the scaled picture, so the case with denominator 2 counts 21
        // rows and expects 2 strips.
        CHECK(rows.calls == (rows.picture.height() + 15) / 16);
        CHECK(rows.picture == decodeJpeg(jpeg, how));
    }
}

TEST_CASE("JPEG rows go nowhere when the picture or its receiver fails") {
    SUBCASE("data the library rejects raises its message code") {
        CollectedRows rows;
        CHECK_THROWS_WITH_AS(decodeJpegRows("BM not a JPEG", {}, rows), jpegError(JERR_NO_SOI).c_str(), AppError);
        CHECK(rows.calls == 0);
    }
    SUBCASE("a receiver that cannot start raises its own error") {
        CollectedRows rows;
        rows.refuse = true;
        // The picture has 40 rows, three strips' worth, yet none may be handed over once start()
        // has thrown.
        CHECK_THROWS_WITH_AS(decodeJpegRows(compressJpeg(rgbPattern(8, 40)), {}, rows), "no room", AppError);
        CHECK(rows.calls == 0);
    }
}

TEST_CASE("a JPEG may declare no more pixels than its file can hold") {
    // A sequential file spends at least two bits on each 8x8 block; a header
    // that claims more than its bytes can code is truncated or crafted, and the
    // library would pad it out with grey rows into a bitmap of any size.
    const std::string tiny = compressJpeg(rgbPattern(16, 8));
    // A picture of 5000 x 5000 has 625 x 625 = 390625 blocks in one component, so at two bits each
    // it needs over 97000 bytes. A file below 2000 bytes is far from that.
    REQUIRE(tiny.size() < 2000);
    // 17.6 million pixels is more than the 16 Mi that any file may declare, so this picture passes
    // only if its own bytes justify it. Flat colour makes it about as small as a genuine file
    // gets, which tests the rule from the other side.
    JpegSource flat{4400, 4000, JCS_RGB, JCS_YCbCr, false, {}};
    flat.samples.assign(std::size_t{4400} * 4000 * 3, 0x80);
    const std::string flatFile = compressJpeg(flat, 75);
    struct Case {
        const char* name;
        std::string file;
        int width, height;  // 0: refused
    };
    const Case cases[] = {
        {"a tiny file declaring 25 million pixels", withSize(tiny, 5000, 5000), 0, 0},
        {"a tiny file declaring 16 Mi pixels, which any file may", withSize(tiny, 4096, 4096), 4096, 4096},
        {"a real flat picture of 17.6 million pixels", flatFile, 4400, 4000},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        const std::string path = folder.file("big.jpg");
        writeText(path, c.file);
        if (c.width == 0) {
            CHECK_THROWS_WITH_AS(decodeJpeg(c.file), jpegError(JERR_IMAGE_TOO_BIG).c_str(), AppError);
            CHECK_THROWS_WITH_AS(readJpegFile(path), jpegError(JERR_IMAGE_TOO_BIG).c_str(), AppError);
            CHECK_THROWS_WITH_AS(convertJpegToBitmap(path), jpegError(JERR_IMAGE_TOO_BIG).c_str(), AppError);
            // The conversion deletes its source only when the bitmap is complete, so the refused
            // file must still be there.
            CHECK(fileExists(path));
            continue;
        }
        const Bitmap picture = readJpegFile(path);
        CHECK(picture.width() == c.width);
        CHECK(picture.height() == c.height);
    }
}

TEST_CASE("JPEG files read in chunks decode as the same bytes in memory") {
    // Noise compresses badly, so the file spans several of the reader's chunks.
    JpegSource noisy{300, 200, JCS_RGB, JCS_YCbCr, false, {}};
    std::uint32_t seed = 1;
    for (int i = 0; i < 300 * 200 * 3; ++i) {
        seed = seed * 1103515245 + 12345;
        // The top byte of the generator is used because its low bits follow a short cycle, which
        // would compress better than noise should.
        noisy.samples.push_back(static_cast<std::uint8_t>(seed >> 24));
    }
    const std::string large = compressJpeg(noisy, 100);
    REQUIRE(large.size() > 65536);
    // Application markers the decoder skips, the second across a chunk's end.
    const std::string small = compressJpeg(rgbPattern(16, 16));
    // The length field 0xFFF0 counts its own two bytes, hence the body of 0xFFF0 - 2. A whole
    // segment has 65522 bytes, so after the 2-byte start marker the first ends at 65524 and the
    // second runs across offset 65536.
    const std::string marker = "\xFF\xEF\xFF\xF0" + std::string(0xFFF0 - 2, 'x');
    const std::string skipped = small.substr(0, 2) + marker + marker + small.substr(2);
    // The cut file checks that the end of the data is treated alike in both readers, including the
    // part of the picture that is filled in.
    const std::string cases[] = {large, large.substr(0, large.size() * 2 / 3), skipped};

    ScratchFolder folder;
    for (const std::string& jpeg : cases) {
        CAPTURE(jpeg.size());
        const std::string path = folder.file("picture.jpg");
        writeText(path, jpeg);
        const Bitmap fromFile = readJpegFile(path);
        // Keeps two empty pictures from counting as a match.
        CHECK(fromFile.width() > 0);
        CHECK(fromFile == decodeJpeg(jpeg));
    }
}

TEST_CASE("a truncated JPEG is a warning, not an error") {
    const std::string good = compressJpeg(rgbPattern(64, 64));
    const std::size_t scanStart = good.find("\xFF\xDA");
    REQUIRE(scanStart != std::string::npos);
    // Cuts halfway between the start of the scan and the end of the file. The headers stay
    // complete, so the size is known, and only picture data is missing.
    const Bitmap picture = decodeJpeg(good.substr(0, (scanStart + good.size()) / 2));
    CHECK(picture.width() == 64);
    CHECK(picture.height() == 64);
}

TEST_CASE("the bitmap of a JPEG takes its name with the extension changed") {
    // A dot counts as the start of an extension only after the last separator, either slash or
    // backslash. In C:\My.Data\picture the dot belongs to the folder, so .bmp is appended and
    // nothing is cut off.
    const char* cases[][2] = {
        {"Image001.jpg", "Image001.bmp"},
        {"C:\\Data\\Image012.jpg", "C:\\Data\\Image012.bmp"},
        {"/data/photo.jpeg", "/data/photo.bmp"},
        {"C:\\My.Data\\picture", "C:\\My.Data\\picture.bmp"},
        {"a/b.c/noext", "a/b.c/noext.bmp"},
    };
    for (const auto& c : cases) {
        CAPTURE(c[0]);
        CHECK(bitmapPathFor(c[0]) == c[1]);
    }
}

TEST_CASE("converting a JPEG file leaves its bitmap and nothing else") {
    ScratchFolder folder;
    const std::string jpegPath = folder.file("Image001.jpg");
    const std::string bitmapPath = folder.file("Image001.bmp");
    const std::string jpeg = compressJpeg(rgbPattern(17, 9));
    writeText(jpegPath, jpeg);

    SUBCASE("a new bitmap") {
        convertJpegToBitmap(jpegPath);
        // The single name shows two things at once: the JPEG has been removed and no temporary
        // file is left.
        CHECK(folder.names() == std::set<std::string>{"Image001.bmp"});
        CHECK(readWholeFile(bitmapPath) == encodeBmp(decodeJpeg(jpeg)));
    }
    SUBCASE("an older bitmap of the same slide is replaced") {
        writeText(bitmapPath, "older picture");
        convertJpegToBitmap(jpegPath);
        CHECK(folder.names() == std::set<std::string>{"Image001.bmp"});
        CHECK(readBmpFile(bitmapPath) == decodeJpeg(jpeg));
    }
}

TEST_CASE("a converted bitmap file, written strip by strip from its bottom, is the whole picture") {
    // Strips are 16 rows: one partial strip, exact strips, a partial last strip;
    // odd widths give rows with padding.
    const int sizes[][2] = {{1, 1}, {5, 16}, {23, 41}, {4, 33}};
    // JPEG rows come from the top, but a bitmap file starts with its bottom row, so each strip
    // belongs before the previous one. For 23 x 41 a row takes 72 bytes and the first strip, rows
    // 0 to 15, fills the last 16 rows of the file, from offset 54 + 25 * 72 = 1854.
    for (const auto& size : sizes) {
        CAPTURE(size[0]);
        CAPTURE(size[1]);
        ScratchFolder folder;
        const std::string jpegPath = folder.file("Image003.jpg");
        const std::string jpeg = compressJpeg(rgbPattern(size[0], size[1]));
        writeText(jpegPath, jpeg);
        convertJpegToBitmap(jpegPath);
        // Compares the whole file byte for byte with the one encoded in memory, so misplaced
        // strips, padding and header fields all show.
        CHECK(readWholeFile(folder.file("Image003.bmp")) == encodeBmp(decodeJpeg(jpeg)));
    }
}

TEST_CASE("a JPEG that cannot be converted stays, and so does the older bitmap") {
    ScratchFolder folder;
    const std::string jpegPath = folder.file("Image002.jpg");
    const std::string bitmapPath = folder.file("Image002.bmp");

    SUBCASE("corrupt JPEG") {
        writeText(jpegPath, "not a JPEG at all");
        CHECK_THROWS_WITH_AS(convertJpegToBitmap(jpegPath), jpegError(JERR_NO_SOI).c_str(), AppError);
        // No bitmap may appear, not even a partial one, when the data fails to decode.
        CHECK(folder.names() == std::set<std::string>{"Image002.jpg"});
    }
    SUBCASE("corrupt JPEG beside an older bitmap") {
        writeText(jpegPath, "not a JPEG at all");
        writeText(bitmapPath, "older picture");
        CHECK_THROWS_AS(convertJpegToBitmap(jpegPath), AppError);
        CHECK(readWholeFile(bitmapPath) == "older picture");
        CHECK(fileExists(jpegPath));
    }
    SUBCASE("bitmap that cannot be written") {
        const std::string jpeg = compressJpeg(rgbPattern(8, 8));
        writeText(jpegPath, jpeg);
        writeText(bitmapPath, "older picture");
        // A second name makes the bitmap one that may not be replaced.
        std::filesystem::create_hard_link(bitmapPath, folder.file("second name"));
        // Here the JPEG itself is good and only the last step fails, so the error names the
        // bitmap. Both files must keep their contents, or the picture would be lost.
        CHECK_THROWS_WITH_AS(convertJpegToBitmap(jpegPath), ("Cannot create file " + bitmapPath).c_str(), AppError);
        CHECK(readWholeFile(jpegPath) == jpeg);
        CHECK(readWholeFile(bitmapPath) == "older picture");
    }
    SUBCASE("missing JPEG") {
        // A missing source raises InOutError, unlike a JPEG with bad contents, which raises
        // AppError with a library code.
        CHECK_THROWS_WITH_AS(convertJpegToBitmap(jpegPath), "File not found", InOutError);
        CHECK(folder.names().empty());
    }
}

TEST_CASE("a progressive JPEG may have kMaxJpegScans scans, and one of thousands is refused at once") {
    // 2048 x 2048 in one component is 256 x 256 = 65536 blocks, which makes every repeated scan
    // costly while the file itself stays small.
    JpegSource grey{2048, 2048, JCS_GRAYSCALE, JCS_GRAYSCALE, false, {}};
    grey.samples.assign(std::size_t{2048} * 2048, 0x80);
    const std::string progressive = compressJpeg(grey, 75, true);
    JpegSource cmyk{64, 64, JCS_CMYK, JCS_CMYK, false, {}};
    cmyk.samples.assign(std::size_t{64} * 64 * 4, 0x40);
    const std::string cmykFile = compressJpeg(cmyk, 75, true);
    // Makes sure that the case below really covers the longest of the library's own progressions.
    // If its scripts changed, this would stop the test instead of letting it check less.
    REQUIRE(scanCount(cmykFile) == 18);  // the library's longest standard script

    struct Case {
        const char* name;
        std::string file;
        bool decodes;
    };
    // The scan limit is tested on both sides: exactly kMaxJpegScans must decode and one more must
    // not. The case of thousands then shows that the refusal comes early, not after the work is
    // done.
    const Case cases[] = {
        {"the library's own progression for grey", progressive, true},
        {"the library's own progression for CMYK", cmykFile, true},
        {"as many scans as allowed", withScans(progressive, kMaxJpegScans), true},
        {"one scan more", withScans(progressive, kMaxJpegScans + 1), false},
        {"thousands of scans", withScans(progressive, 5000), false},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        CAPTURE(scanCount(c.file));
        const std::string path = folder.file("scans.jpg");
        writeText(path, c.file);
        if (c.decodes) {
            CHECK_FALSE(decodeJpeg(c.file).empty());
            continue;
        }
        // Each further scan walks the picture's 65536 blocks again: five thousand
        // of them would hold the thread for seconds.
        const auto started = std::chrono::steady_clock::now();
        CHECK_THROWS_WITH_AS(decodeJpeg(c.file), jpegError(JERR_BAD_SCAN_SCRIPT).c_str(), AppError);
        CHECK_THROWS_WITH_AS(readJpegFile(path), jpegError(JERR_BAD_SCAN_SCRIPT).c_str(), AppError);
        CHECK_THROWS_WITH_AS(convertJpegToBitmap(path), jpegError(JERR_BAD_SCAN_SCRIPT).c_str(), AppError);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        CHECK(ms < e2e::timeLimitMs(1000));
        CHECK(fileExists(path));
        // The path is shared by all cases, but those that decode never reach the conversion, so a
        // bitmap found here could only come from a refused file.
        CHECK_FALSE(fileExists(bitmapPathFor(path)));
    }
}
