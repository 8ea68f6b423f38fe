// The EXIF orientation reader: the tag of IFD0 in either byte order, and
// nothing (never a read outside the file) from blocks that are damaged.
#include "imaging/exif_orientation.h"

#include "fakes/solid_jpeg.h"
#include "imaging/exif_block.h"

#include <doctest/doctest.h>

#include <string>

using namespace ssaver;
using namespace ssaver::testing;

namespace {

// The tests splice EXIF segments into this one small JPEG, usually right behind its two SOI bytes,
// and ask findExifOrientation what it sees. The picture is compressed on the first call and shared
// from then on, so it is handed out as const and each case builds its own string from it.
const std::string& plainJpeg() {
    static const std::string jpeg = solidJpeg(8, 8, 100);
    return jpeg;
}

}  // namespace

TEST_CASE("EXIF orientation: every value in both byte orders, with its place in the file") {
    for (const bool bigEndian : {false, true}) {
        for (int value = 1; value <= 8; ++value) {
            CAPTURE(bigEndian);
            CAPTURE(value);
            const std::string file = withExif(plainJpeg(), orientationExif(value, bigEndian));
            const auto found = findExifOrientation(file);
            // Stops the test here when nothing was found, because the lines below dereference the
            // result.
            REQUIRE(found);
            CHECK(found->value == value);
            CHECK(found->bigEndian == bigEndian);
            // The offset names the value's own bytes, so it can be rewritten in place.
            const unsigned char high = static_cast<unsigned char>(file[found->offset + (bigEndian ? 0 : 1)]);
            // The offset counts from the start of the file, not of the EXIF block. With the block
            // used here it is 42: 2 for SOI, 4 for marker and length, 6 for the name, 8 for the
            // TIFF header, 2 for the entry count, 12 for the width entry and 8 into the
            // orientation entry. For a value of 6 the bytes there are 06 00, or 00 06 in
            // big-endian order.
            const unsigned char low = static_cast<unsigned char>(file[found->offset + (bigEndian ? 1 : 0)]);
            CHECK((high << 8 | low) == value);
        }
    }
}

TEST_CASE("EXIF orientation: found where cameras put it, not found elsewhere") {
    // The explicit length is needed because the body contains zero bytes.
    const std::string jfif = segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
    const std::string exif6 = orientationExif(6);
    // The tag counts only as a single SHORT, so the same number stored as a LONG or with a count
    // of 2 gives nothing. A value of 9 is passed on, so the range 1 to 8 is not enforced by the
    // reader.
    const struct {
        const char* name;
        std::string file;
        int expected;  // 0: none
    } cases[] = {
        {"no EXIF block", plainJpeg(), 0},
        {"after a JFIF segment", plainJpeg().substr(0, 2) + jfif + segment(0xE1, exif6) + plainJpeg().substr(2), 6},
        {"after fill bytes before the marker", plainJpeg().substr(0, 2) + "\xFF\xFF" + segment(0xE1, exif6) +
                                                   plainJpeg().substr(2), 6},
        {"an XMP APP1 first, then EXIF",
         plainJpeg().substr(0, 2) + segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 33)) +
             segment(0xE1, exif6) + plainJpeg().substr(2), 6},
        {"IFD0 placed further on", withExif(plainJpeg(), exifBody(true, {{0x0112, 3, 1, 3}}, 20)), 3},
        {"a value beyond 8 kept as it is", withExif(plainJpeg(), orientationExif(9)), 9},
        {"IFD0 without the tag", withExif(plainJpeg(), exifBody(false, {{0x0100, 4, 1, 640}})), 0},
        {"the tag as a LONG", withExif(plainJpeg(), exifBody(false, {{0x0112, 4, 1, 6}})), 0},
        {"the tag with two values", withExif(plainJpeg(), exifBody(false, {{0x0112, 3, 2, 6}})), 0},
        {"an EXIF block after the scan starts", plainJpeg() + segment(0xE1, exif6), 0},
        {"not a JPEG", "GIF89a" + exif6, 0},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        const auto found = findExifOrientation(c.file);
        if (c.expected == 0) {
            CHECK_FALSE(found);
        } else {
            REQUIRE(found);
            CHECK(found->value == c.expected);
        }
    }
}

// Offsets into these blocks are written as 6 plus a position in the TIFF data, since the name and
// its two zero bytes come first.
TEST_CASE("EXIF orientation: damaged blocks read as no orientation") {
    const std::string good = orientationExif(6);
    // One entry present, two claimed; the bytes after the segment hold what
    // would be an orientation entry, which is not the block's to give.
    std::string countTooHigh = exifBody(false, {{0x0100, 4, 1, 640}});
    // Drops the offset of the next IFD, so the block ends with its only entry and entryBeyond lies
    // exactly where a second one would start.
    countTooHigh.resize(countTooHigh.size() - 4);
    // The low byte of the entry count, which stands at TIFF offset 8 in little-endian order.
    countTooHigh[6 + 8] = 2;
    const std::string entryBeyond("\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00", 12);
    std::string ifdOutside = good;
    // Moves IFD0 to offset 64, while the TIFF data is only 38 bytes long.
    ifdOutside[6 + 4] = '\x40';
    std::string badOrder = good;
    // Makes the byte order mark IM, neither II nor MM.
    badOrder[6 + 1] = 'M';
    std::string badMagic = good;
    badMagic[6 + 2] = 43;
    // A segment length includes its own two bytes, so 4 leaves room for just two letters of the
    // name and 1 is impossible. Cutting 12 bytes off the good block leaves the tag and type of the
    // orientation entry but not its count or value.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"more entries claimed than the block holds",
         plainJpeg().substr(0, 2) + segment(0xE1, countTooHigh) + entryBeyond + plainJpeg().substr(2)},
        {"IFD0 beyond the block", withExif(plainJpeg(), ifdOutside)},
        {"a byte order that is neither", withExif(plainJpeg(), badOrder)},
        {"a TIFF magic that is not 42", withExif(plainJpeg(), badMagic)},
        {"the block cut off inside the tag", withExif(plainJpeg(), good.substr(0, good.size() - 12))},
        {"the block cut off inside the header", withExif(plainJpeg(), good.substr(0, 9))},
        {"a segment shorter than the EXIF name, the name spilling over",
         plainJpeg().substr(0, 2) + std::string("\xFF\xE1\x00\x04Ex", 6) + "if" + std::string(2, '\0') +
             plainJpeg().substr(2)},
        {"a segment longer than the file", plainJpeg().substr(0, 2) + "\xFF\xE1\x7F\xFF" + good},
        {"a length below 2", plainJpeg().substr(0, 2) + std::string("\xFF\xE1\x00\x01", 4) + good},
        {"the file ends after the marker", std::string("\xFF\xD8\xFF", 3)},
        {"the file ends after SOI", std::string("\xFF\xD8", 2)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        // Damage is answered with an empty result, not an exception; one thrown here would fail
        // the test.
        CHECK_FALSE(findExifOrientation(c.file));
    }
}
