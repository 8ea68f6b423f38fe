#include "imaging/exif_orientation.h"

#include <cstdint>

namespace ssaver {

namespace {

// Bytes of the file, read at checked offsets; a read outside gives nullopt.
class ByteWindow {
public:
    ByteWindow(std::string_view bytes, bool bigEndian = true) : bytes_(bytes), bigEndian_(bigEndian) {}

    std::size_t size() const { return bytes_.size(); }
    bool has(std::size_t offset, std::size_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    std::optional<std::uint32_t> u8(std::size_t offset) const {
        if (!has(offset, 1)) return std::nullopt;
        return byte(offset);
    }
    std::optional<std::uint32_t> u16(std::size_t offset) const {
        if (!has(offset, 2)) return std::nullopt;
        return bigEndian_ ? byte(offset) << 8 | byte(offset + 1) : byte(offset + 1) << 8 | byte(offset);
    }
    std::optional<std::uint32_t> u32(std::size_t offset) const {
        if (!has(offset, 4)) return std::nullopt;
        const std::uint32_t high = *u16(bigEndian_ ? offset : offset + 2);
        const std::uint32_t low = *u16(bigEndian_ ? offset + 2 : offset);
        return high << 16 | low;
    }
    std::string_view slice(std::size_t offset, std::size_t length) const { return bytes_.substr(offset, length); }

private:
    std::uint32_t byte(std::size_t offset) const { return static_cast<unsigned char>(bytes_[offset]); }

    std::string_view bytes_;
    bool bigEndian_;
};

constexpr std::uint32_t kMarkerSoi = 0xD8, kMarkerEoi = 0xD9, kMarkerSos = 0xDA, kMarkerApp1 = 0xE1;
constexpr std::uint32_t kTagOrientation = 0x0112, kTypeShort = 3;
constexpr std::size_t kIfdEntrySize = 12;
constexpr std::string_view kExifHeader("Exif\0\0", 6);

// IFD0's orientation in a TIFF block (the APP1 segment after "Exif\0\0").
std::optional<ExifOrientation> orientationInTiff(std::string_view tiff, std::size_t tiffOffset) {
    const std::string_view order = tiff.substr(0, 2);
    if (order != "II" && order != "MM") return std::nullopt;
    const ByteWindow block(tiff, order == "MM");
    if (block.u16(2) != 42u) return std::nullopt;
    const auto ifd = block.u32(4);
    if (!ifd) return std::nullopt;
    const auto count = block.u16(*ifd);
    if (!count) return std::nullopt;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::size_t entry = std::size_t{*ifd} + 2 + i * kIfdEntrySize;
        if (!block.has(entry, kIfdEntrySize)) return std::nullopt;
        if (*block.u16(entry) != kTagOrientation) continue;
        if (*block.u16(entry + 2) != kTypeShort || *block.u32(entry + 4) != 1) return std::nullopt;
        return ExifOrientation{static_cast<int>(*block.u16(entry + 8)), tiffOffset + entry + 8, order == "MM"};
    }
    return std::nullopt;
}

}  // namespace

std::optional<ExifOrientation> findExifOrientation(std::string_view jpeg) {
    const ByteWindow file(jpeg);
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
        if (!length || *length < 2 || !file.has(at + 2, *length)) return std::nullopt;
        const std::size_t body = at + 4, bodyLength = *length - 2;
        if (*marker == kMarkerApp1 && bodyLength >= kExifHeader.size() &&
            file.slice(body, kExifHeader.size()) == kExifHeader)
            return orientationInTiff(file.slice(body + kExifHeader.size(), bodyLength - kExifHeader.size()),
                                     body + kExifHeader.size());
        at += 2 + *length;
    }
}

}  // namespace ssaver
