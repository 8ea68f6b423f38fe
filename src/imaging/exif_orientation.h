#pragma once
// The orientation a camera recorded in a JPEG file's EXIF block: how the stored
// pixels must be turned to stand upright. Only IFD0's Orientation tag (0x0112)
// of the first "Exif" APP1 segment before the scan is read, in either byte
// order. Every offset and count comes from the file and is checked against it:
// anything cut short or pointing outside the block reads as "no orientation".
#include <cstddef>
#include <optional>
#include <string_view>

namespace ssaver {

// The tag's values: 1 upright, 2 mirrored left-right, 3 turned half round,
// 4 mirrored top-bottom, 5 mirrored along the main diagonal (transposed),
// 6 to be turned a quarter clockwise, 7 mirrored along the other diagonal,
// 8 to be turned a quarter anticlockwise.
constexpr int kUpright = 1;

struct ExifOrientation {
    int value = kUpright;     // as stored; values outside 1..8 are kept as they are
    std::size_t offset = 0;   // where the value's two bytes are in the file
    bool bigEndian = false;   // their byte order ("MM")
};

// The orientation tag of the JPEG file `jpeg`, or nullopt when it has none
// (no EXIF block, no tag, a tag of another type or count, or a damaged block).
std::optional<ExifOrientation> findExifOrientation(std::string_view jpeg);

}  // namespace ssaver
