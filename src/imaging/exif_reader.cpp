/*
 * Walks a JPEG's segments to the EXIF block, then looks up entries in the TIFF directories inside
 * it. Offsets in the walk count from the start of the file, those in TiffDirectories from the
 * start of the block. The returned views point into the caller's bytes, which must outlive them.
 */
#include "imaging/exif_reader.h"

namespace ssaver {

namespace {

constexpr std::uint32_t kMarkerSoi = 0xD8, kMarkerEoi = 0xD9, kMarkerSos = 0xDA, kMarkerApp1 = 0xE1;
constexpr std::size_t kIfdEntrySize = 12;
// The explicit length keeps the two NULs, which a plain C string would lose.
constexpr std::string_view kExifHeader("Exif\0\0", 6);

}  // namespace

std::optional<ExifTiff> findExifTiff(std::string_view jpeg) {
    const ByteWindow file(jpeg);
    // An empty optional differs from any value, so a file too short for the marker fails here too.
    if (file.u8(0) != 0xFFu || file.u8(1) != kMarkerSoi) return std::nullopt;
    std::size_t at = 2;
    for (;;) {
        if (file.u8(at) != 0xFFu) return std::nullopt;
        // Any number of 0xFF may pad before a marker's code.
        while (file.u8(at + 1) == 0xFFu) ++at;
        const auto marker = file.u8(at + 1);
        if (!marker || *marker == kMarkerSos || *marker == kMarkerEoi) return std::nullopt;
        // Markers without a length: the restart markers and TEM.
        if ((*marker >= 0xD0 && *marker <= 0xD7) || *marker == 0x01) {
            at += 2;
            continue;
        }
        const auto length = file.u16(at + 2);
        // The length counts its own two bytes, so a value below 2 would wrap bodyLength.
        if (!length || *length < 2 || !file.has(at + 2, *length)) return std::nullopt;
        const std::size_t body = at + 4, bodyLength = *length - 2;
        if (*marker == kMarkerApp1 && bodyLength >= kExifHeader.size() &&
            file.slice(body, kExifHeader.size()) == kExifHeader)
            return ExifTiff{file.slice(body + kExifHeader.size(), bodyLength - kExifHeader.size()),
                            body + kExifHeader.size()};
        // Two marker bytes plus the length: a segment at 2 with length 16 puts the next at 20.
        at += 2 + *length;
    }
}

std::optional<TiffDirectories> TiffDirectories::open(std::string_view tiff) {
    const std::string_view order = tiff.substr(0, 2);
    if (order != "II" && order != "MM") return std::nullopt;
    TiffDirectories directories(tiff, order == "MM");
    if (directories.bytes_.u16(2) != 42u) return std::nullopt;
    return directories;
}

std::optional<IfdEntry> TiffDirectories::find(std::uint32_t directory, std::uint32_t tag) const {
    const auto count = bytes_.u16(directory);
    if (!count) return std::nullopt;
    for (std::uint32_t i = 0; i < *count; ++i) {
        // A two-byte count precedes the 12-byte entries: a directory at 8 has entries at 10, 22
        // and so on.
        const std::size_t entry = std::size_t{directory} + 2 + i * kIfdEntrySize;
        if (!bytes_.has(entry, kIfdEntrySize)) return std::nullopt;
        if (*bytes_.u16(entry) == tag) return IfdEntry{*bytes_.u16(entry + 2), *bytes_.u32(entry + 4), entry + 8};
    }
    return std::nullopt;
}

std::optional<std::string_view> TiffDirectories::text(const IfdEntry& entry) const {
    if (entry.type != kExifTypeAscii || entry.count == 0) return std::nullopt;
    // Up to four bytes sit in the field itself; longer texts elsewhere.
    const std::size_t at = entry.count <= 4 ? entry.field : *bytes_.u32(entry.field);
    if (!bytes_.has(at, entry.count)) return std::nullopt;
    std::string_view value = bytes_.slice(at, entry.count);
    const std::size_t end = value.find('\0');
    // A text with no NUL within its count is returned whole.
    return end == std::string_view::npos ? value : value.substr(0, end);
}

}  // namespace ssaver
