#pragma once
// EXIF blocks made field by field, for tests that need a camera's orientation
// tag in a JPEG file.
#include <cstdint>
#include <string>
#include <vector>

namespace ssaver::testing {

struct IfdEntry {
    std::uint16_t tag;
    std::uint16_t type;  // 3 SHORT, 4 LONG
    std::uint32_t count;
    std::uint32_t value;  // a SHORT sits in the field's first two bytes
};

class ExifWriter {
public:
    explicit ExifWriter(bool bigEndian) : bigEndian_(bigEndian) {}

    void u16(std::uint32_t v) {
        if (bigEndian_) {
            put(v >> 8);
            put(v);
        } else {
            put(v);
            put(v >> 8);
        }
    }
    void u32(std::uint32_t v) {
        if (bigEndian_) {
            u16(v >> 16);
            u16(v & 0xFFFF);
        } else {
            u16(v & 0xFFFF);
            u16(v >> 16);
        }
    }
    void put(std::uint32_t byte) { bytes += static_cast<char>(byte & 0xFF); }

    std::string bytes;

private:
    bool bigEndian_;
};

// "Exif\0\0" and a TIFF block whose IFD0 (at `ifdOffset`) holds `entries`.
inline std::string exifBody(bool bigEndian, const std::vector<IfdEntry>& entries, std::uint32_t ifdOffset = 8) {
    ExifWriter w(bigEndian);
    w.bytes = bigEndian ? "MM" : "II";
    w.u16(42);
    w.u32(ifdOffset);
    while (w.bytes.size() < ifdOffset) w.put(0);
    w.u16(static_cast<std::uint32_t>(entries.size()));
    for (const IfdEntry& e : entries) {
        w.u16(e.tag);
        w.u16(e.type);
        w.u32(e.count);
        if (e.type == 3) {
            w.u16(e.value);
            w.u16(0);
        } else {
            w.u32(e.value);
        }
    }
    w.u32(0);  // no next IFD
    return std::string("Exif\0\0", 6) + w.bytes;
}

// The usual block of a camera: a width entry, then the orientation.
inline std::string orientationExif(int orientation, bool bigEndian = false) {
    return exifBody(bigEndian, {{0x0100, 4, 1, 4000}, {0x0112, 3, 1, static_cast<std::uint32_t>(orientation)}});
}

// A marker segment: 0xFF, the code, the big-endian length and the body.
inline std::string segment(std::uint8_t marker, const std::string& body) {
    const std::size_t length = body.size() + 2;
    std::string s{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                  static_cast<char>(length & 0xFF)};
    return s + body;
}

// `jpeg` with an APP1 segment holding `exif` put straight after its SOI.
inline std::string withExif(const std::string& jpeg, const std::string& exif) {
    return jpeg.substr(0, 2) + segment(0xE1, exif) + jpeg.substr(2);
}

}  // namespace ssaver::testing
