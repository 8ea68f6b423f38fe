/*
 * Finds the EXIF block, opens its TIFF header, then looks the tag up in the first directory; a
 * step that yields nothing ends the search with nullopt.
 */
#include "imaging/exif_orientation.h"

#include "imaging/exif_reader.h"

#include <cstdint>

namespace ssaver {

namespace {

constexpr std::uint32_t kTagOrientation = 0x0112;

// IFD0's orientation, with where its value is in the file.
std::optional<ExifOrientation> orientationIn(const ExifTiff& block) {
    const auto directories = TiffDirectories::open(block.tiff);
    if (!directories) return std::nullopt;
    const auto first = directories->firstDirectory();
    if (!first) return std::nullopt;
    const auto entry = directories->find(*first, kTagOrientation);
    if (!entry || entry->type != kExifTypeShort || entry->count != 1) return std::nullopt;
    // find has checked the whole entry, so u16 has a value here. The field counts from the TIFF
    // block: a block at 12 with its field at 18 gives file offset 30.
    return ExifOrientation{static_cast<int>(*directories->bytes().u16(entry->field)), block.offset + entry->field,
                           directories->bigEndian()};
}

}  // namespace

std::optional<ExifOrientation> findExifOrientation(std::string_view jpeg) {
    const auto block = findExifTiff(jpeg);
    if (!block) return std::nullopt;
    return orientationIn(*block);
}

}  // namespace ssaver
