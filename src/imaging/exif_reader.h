#pragma once
// Reading a JPEG file's EXIF block: the first "Exif" APP1 segment before the
// scan, a TIFF structure in either byte order. Every offset and count comes
// from the file and is checked against it: anything cut short or pointing
// outside the block reads as absent.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ssaver {

// Bytes of the file, read at checked offsets; a read outside gives nullopt.
class ByteWindow {
public:
    explicit ByteWindow(std::string_view bytes, bool bigEndian = true) : bytes_(bytes), bigEndian_(bigEndian) {}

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

// The TIFF structure of an EXIF block and where it starts in the file.
struct ExifTiff {
    std::string_view tiff;
    std::size_t offset = 0;
};

// The JPEG file's EXIF block, or nullopt when it has none.
std::optional<ExifTiff> findExifTiff(std::string_view jpeg);

constexpr std::uint32_t kExifTypeAscii = 2, kExifTypeShort = 3, kExifTypeLong = 4;

// One tag of an image file directory.
struct IfdEntry {
    std::uint32_t type = 0;
    std::uint32_t count = 0;
    std::size_t field = 0;  // where its 4-byte value field is in the TIFF block
};

// The directories of a TIFF block.
class TiffDirectories {
public:
    // nullopt when the block does not start with a TIFF header.
    static std::optional<TiffDirectories> open(std::string_view tiff);

    std::optional<std::uint32_t> firstDirectory() const { return bytes_.u32(4); }
    // The directory's entry for `tag`, or nullopt.
    std::optional<IfdEntry> find(std::uint32_t directory, std::uint32_t tag) const;
    // An ASCII entry's text without its closing NUL, or nullopt.
    std::optional<std::string_view> text(const IfdEntry& entry) const;
    const ByteWindow& bytes() const { return bytes_; }
    bool bigEndian() const { return bigEndian_; }

private:
    TiffDirectories(std::string_view tiff, bool bigEndian) : bytes_(tiff, bigEndian), bigEndian_(bigEndian) {}

    ByteWindow bytes_;
    bool bigEndian_;
};

}  // namespace ssaver
