#pragma once
// A phone's photo folder, made on the spot: two sub-folders, photos stored on
// their side with EXIF orientations, a HEIC of the corner-marked picture whose
// container carries the rotation while its EXIF block still says 6, a PNG-named bitmap, a video, an
// edit sidecar, Thumbs.db, a JPEG cut short, and two cameras whose file names
// and capture times disagree. Shared by the show maker's unit test and the
// end-to-end test of ssaver-make.exe, so both builds must make the same slides.
#include "authoring/jpeg_encode.h"
#include "base/file.h"
#include "authoring/heif_picture.h"
#include "imaging/bmp_file.h"
#include "imaging/exif_reader.h"
#include "imaging/jpeg_convert.h"
#include "../imaging/exif_block.h"
#include "../joined.h"
#include "corner_marked_picture.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ssaver::testing {


inline constexpr std::uint32_t kMagenta = 0xFF00FF, kCyan = 0x00FFFF, kYellow = 0xFFFF00;

inline void put(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

// A little-endian EXIF block ("Exif\0\0" and its TIFF structure): IFD0 with the
// orientation and the pointer to the EXIF directory, which holds the capture
// time and, when given, its offset from UTC. IFD0 comes last and ends the
// block: the heif-enc of Debian 12 finds the orientation only there.
inline std::string cameraExif(int orientation, const std::string& taken, const std::string& offset = {}) {
    const std::uint32_t exifDirectory = 8;
    const std::uint32_t entries = offset.empty() ? 1 : 2;
    const std::uint32_t texts = exifDirectory + 2 + entries * 12 + 4;
    const std::uint32_t firstDirectory = texts + 20 + (offset.empty() ? 0 : 7);
    std::string tiff = "II";
    put(tiff, 42, 2);
    put(tiff, firstDirectory, 4);
    put(tiff, entries, 2);
    put(tiff, 0x9003, 2), put(tiff, 2, 2), put(tiff, 20, 4), put(tiff, texts, 4);
    if (!offset.empty()) put(tiff, 0x9011, 2), put(tiff, 2, 2), put(tiff, 7, 4), put(tiff, texts + 20, 4);
    put(tiff, 0, 4);
    tiff += taken + std::string(1, '\0') + offset + std::string(offset.empty() ? 0 : 1, '\0');
    put(tiff, 2, 2);
    put(tiff, 0x0112, 2), put(tiff, 3, 2), put(tiff, 1, 4), put(tiff, static_cast<std::uint32_t>(orientation), 4);
    put(tiff, 0x8769, 2), put(tiff, 4, 2), put(tiff, 1, 4), put(tiff, exifDirectory, 4);
    return std::string("Exif\0\0", 6) + tiff;
}

inline void fill(Bitmap& picture, int top, int bottom, std::uint32_t rgb) {
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < picture.width(); ++x) {
            std::uint8_t* p = picture.row(y) + 3 * x;
            p[0] = rgb & 0xFF, p[1] = rgb >> 8 & 0xFF, p[2] = rgb >> 16 & 0xFF;
        }
}

// A portrait-held phone's pixels on their side, 48 x 64: `top` above `bottom`.
// Turned upright (orientation 6) they are 64 x 48, `bottom` left, `top` right.
inline Bitmap sideways(std::uint32_t top, std::uint32_t bottom) {
    Bitmap picture(48, 64);
    fill(picture, 0, 32, top);
    fill(picture, 32, 64, bottom);
    return picture;
}

inline Bitmap solid(int width, int height, std::uint32_t rgb) {
    Bitmap picture(width, height);
    fill(picture, 0, height, rgb);
    return picture;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    File out(path, File::Mode::CreateOrReplace);
    out.write(bytes.data(), bytes.size());
    out.close();
}

inline void setModified(const std::string& path, std::int64_t secondsSince1970) {
    const auto when = std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(secondsSince1970)));
    std::filesystem::last_write_time(path, when);
}

// The HEIC a phone makes from `jpeg`: heif-enc (Debian's libheif-examples)
// carries the JPEG's EXIF block across and turns its orientation into the
// container's own rotation.
inline void writeHeic(const std::string& path, const std::string& jpeg) {
#ifdef _WIN32
    // Under Wine heif-enc is a program of the host: started by its Unix path,
    // on files in the host's /tmp, which Wine's drive Z: shows. Wine does not
    // wait for a host program, so a script renames its output when done.
    const std::string stem = "/tmp/ssaver-heic-" + std::to_string(std::hash<std::string>{}(path));
    const auto seenFromWine = [](std::string unixPath) {
        for (char& c : unixPath)
            if (c == '/') c = '\\';
        return "Z:" + unixPath;
    };
    writeFile(seenFromWine(stem + ".jpg"), jpeg);
    writeFile(seenFromWine(stem + ".sh"), "heif-enc -q 95 -o " + stem + ".part " + stem + ".jpg >/dev/null 2>&1 && mv " +
                                              stem + ".part " + stem + ".heic\n");
    std::system(("start /unix /bin/sh " + stem + ".sh").c_str());
    const std::string made = seenFromWine(stem + ".heic");
    for (int waited = 0; waited < 600 && !std::filesystem::exists(made); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    REQUIRE_MESSAGE(std::filesystem::exists(made), "heif-enc (Debian's libheif-examples) must be installed");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(made, path);
    for (const char* extension : {".jpg", ".sh", ".heic"}) std::filesystem::remove(seenFromWine(stem + extension));
#else
    const std::string source = path + ".source.jpg";
    writeFile(source, jpeg);
    const std::string command = "heif-enc -q 95 -o '" + path + "' '" + source + "' >/dev/null 2>&1";
    REQUIRE_MESSAGE(std::system(command.c_str()) == 0, "heif-enc (Debian's libheif-examples) must be installed");
    std::filesystem::remove(source);
#endif
}

// The orientation tag of the EXIF block inside a HEIF file, or 0 when it has none.
inline int heifExifOrientation(const std::string& path) {
    const auto tiff = heifExifTiff(readWholeFile(path));
    if (!tiff) return 0;
    const auto directories = TiffDirectories::open(*tiff);
    if (!directories || !directories->firstDirectory()) return 0;
    const auto tag = directories->find(*directories->firstDirectory(), 0x0112);
    if (!tag || tag->type != kExifTypeShort) return 0;
    return static_cast<int>(directories->bytes().u16(tag->field).value_or(0));
}

inline constexpr std::int64_t kMay1 = 1714521600;  // 2024-05-01 00:00 UTC

// The folder, with times in UTC: the first camera's clock at +02:00, the
// second's at +01:00, so their names and their capture times disagree.
struct PhoneFolder {
    std::string top;
    std::string file(const std::string& name) const {
        return (std::filesystem::path(top) / name).make_preferred().string();
    }

    explicit PhoneFolder(const std::string& root) : top((std::filesystem::path(root) / "phone").string()) {
        writeFile(file("Thumbs.db"), "cache");
        writeFile(file("notes.txt"), "trip");
        writeFile(file("cover.bmp"), encodeBmp(solid(40, 30, kGrey)));
        setModified(file("cover.bmp"), kMay1 + 7 * 3600);  // 07:00, no EXIF
        writeFile(file("DCIM/100APPLE/IMG_0001.JPG"),  // 08:00
                   withExif(encodeJpeg(sideways(kBlue, kRed), 95), cameraExif(6, "2024:05:01 10:00:00", "+02:00")));
        writeHeic(file("DCIM/100APPLE/IMG_0002.HEIC"),  // 08:30
                  withExif(encodeJpeg(storedAs(uprightFixture(64, 48), 6), 95),
                           cameraExif(6, "2024:05:01 10:30:00", "+02:00")));
        // The container turns it upright; were the tag gone too, a reader that
        // turned it a second time by the tag would pass unseen.
        REQUIRE_MESSAGE(heifExifOrientation(file("DCIM/100APPLE/IMG_0002.HEIC")) == 6,
                        "heif-enc no longer carries the EXIF orientation into the HEIC");
        writeFile(file("DCIM/100APPLE/IMG_0002.AAE"), "<plist/>");
        writeFile(file("DCIM/100APPLE/IMG_0003.MOV"), "moov");
        const std::string whole = encodeJpeg(solid(64, 48, kYellow), 95);
        writeFile(file("DCIM/100APPLE/IMG_0004.JPG"), whole.substr(0, whole.size() / 2));
        writeFile(file("DCIM/101ANDRO/IMG_0001.jpg"),  // 08:15
                   withExif(encodeJpeg(solid(32, 24, kCyan), 95), cameraExif(1, "2024:05:01 09:15:00", "+01:00")));
        writeFile(file("DCIM/101ANDRO/IMG_0002.png"), encodeBmp(solid(2, 2, 0)));  // not a PNG inside
        std::filesystem::rename(file("DCIM/101ANDRO/IMG_0002.png"), file("DCIM/101ANDRO/IMG_0002.bmp"));
        setModified(file("DCIM/101ANDRO/IMG_0002.bmp"), kMay1 + 8 * 3600 + 45 * 60);  // 08:45
    }
};

inline bool closeToRgb(const std::uint8_t* bgr, std::uint32_t rgb) {
    const int expected[] = {static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                            static_cast<int>(rgb >> 16 & 0xFF)};
    for (int i = 0; i < 3; ++i)
        if (std::abs(bgr[i] - expected[i]) > 40) return false;
    return true;
}

// Each slide of the made show as "WxH" and the colours of its four corners
// (top left, top right, bottom left, bottom right), sampled 4 pixels in, so
// that a turn or a mirror image along either axis reads differently.
inline std::string slidesOf(const std::string& data, int count) {
    const std::pair<std::uint32_t, const char*> names[] = {{kRed, "red"},   {kBlue, "blue"},      {kGreen, "green"},
                                                           {kMagenta, "magenta"}, {kCyan, "cyan"}, {kGrey, "grey"},
                                                           {kYellow, "yellow"}, {0, "black"}};
    const auto colourAt = [&](const Bitmap& picture, int x, int y) -> std::string {
        const std::uint8_t* p = picture.row(y) + 3 * x;
        for (const auto& [rgb, name] : names)
            if (closeToRgb(p, rgb)) return name;
        return "?";
    };
    std::vector<std::string> slides;
    for (int n = 1; n <= count; ++n) {
        char stem[16];
        std::snprintf(stem, sizeof stem, "Image%03d", n);
        const std::filesystem::path jpeg = std::filesystem::path(data) / (std::string(stem) + ".jpg");
        const Bitmap picture = std::filesystem::exists(jpeg) ? readJpegFile(jpeg.string())
                                                : readBmpFile((std::filesystem::path(data) / (std::string(stem) + ".bmp")).string());
        const int inX = std::min(4, picture.width() / 4), inY = std::min(4, picture.height() / 4);
        const int right = picture.width() - 1 - inX, bottom = picture.height() - 1 - inY;
        slides.push_back(std::to_string(picture.width()) + "x" + std::to_string(picture.height()) + " " +
                         colourAt(picture, inX, inY) + " " + colourAt(picture, right, inY) + " " +
                         colourAt(picture, inX, bottom) + " " + colourAt(picture, right, bottom));
    }
    return testing::joined(slides);
}

inline const std::string kCover = "40x30 grey grey grey grey", kFirstCamera1 = "64x48 red blue red blue",
                         kHeic = "64x48 red green blue grey", kSecondCamera1 = "32x24 cyan cyan cyan cyan",
                         kSecondCamera2 = "2x2 black black black black";

// The slides in name order, and with --order taken: 07:00 by the bitmap's file
// time, 08:00 and 08:15 by EXIF, the HEIC's 08:30 by its own EXIF block, 08:45
// by the file time again.
inline const std::string kSlidesByName = joined({kCover, kFirstCamera1, kHeic, kSecondCamera1, kSecondCamera2});
inline const std::string kSlidesByTime = joined({kCover, kFirstCamera1, kSecondCamera1, kHeic, kSecondCamera2});

}  // namespace ssaver::testing
