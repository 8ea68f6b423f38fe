// A phone's photo folder as it is, made into a show: sub-folders walked, videos,
// sidecars and system files passed over and counted, a damaged photo named
// with its reason, HEIC photos upright through their own rotation, and photos
// of two cameras put in the order they were taken.
#include "authoring/capture_time.h"
#include "authoring/picture_folder.h"
#include "authoring/show_maker.h"

#include "authoring/jpeg_encode.h"
#include "base/error.h"
#include "base/file.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"
#include "imaging/scratch_folder.h"
#include "joined.h"

#include <doctest/doctest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace ssaver;
namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kMagenta = 0xFF00FF;
constexpr std::uint32_t kCyan = 0x00FFFF, kGrey = 0x808080, kYellow = 0xFFFF00;

void put(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

// A little-endian EXIF block ("Exif\0\0" and its TIFF structure): IFD0 with the
// orientation and the pointer to the EXIF directory, which holds the capture
// time and, when given, its offset from UTC. IFD0 comes last and ends the
// block: the heif-enc of Debian 12 finds the orientation only there.
std::string cameraExif(int orientation, const std::string& taken, const std::string& offset = {}) {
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

std::string withExif(const std::string& jpeg, const std::string& exif) {
    const std::size_t length = exif.size() + 2;
    return jpeg.substr(0, 2) + "\xFF\xE1" + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + exif +
           jpeg.substr(2);
}

void fill(Bitmap& picture, int top, int bottom, std::uint32_t rgb) {
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < picture.width(); ++x) {
            std::uint8_t* p = picture.row(y) + 3 * x;
            p[0] = rgb & 0xFF, p[1] = rgb >> 8 & 0xFF, p[2] = rgb >> 16 & 0xFF;
        }
}

// A portrait-held phone's pixels on their side, 48 x 64: `top` above `bottom`.
// Turned upright (orientation 6) they are 64 x 48, `bottom` left, `top` right.
Bitmap sideways(std::uint32_t top, std::uint32_t bottom) {
    Bitmap picture(48, 64);
    fill(picture, 0, 32, top);
    fill(picture, 32, 64, bottom);
    return picture;
}

Bitmap solid(int width, int height, std::uint32_t rgb) {
    Bitmap picture(width, height);
    fill(picture, 0, height, rgb);
    return picture;
}

void writeBytes(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    File out(path, File::Mode::CreateOrReplace);
    out.write(bytes.data(), bytes.size());
    out.close();
}

void setModified(const std::string& path, std::int64_t secondsSince1970) {
    const auto when = std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(secondsSince1970)));
    fs::last_write_time(path, when);
}

// The HEIC a phone makes from `jpeg`: heif-enc carries the JPEG's EXIF block
// across and turns its orientation into the container's own rotation.
void writeHeic(const std::string& path, const std::string& jpeg) {
    const std::string source = path + ".source.jpg";
    writeBytes(source, jpeg);
    const std::string command = "heif-enc -q 95 -o '" + path + "' '" + source + "' >/dev/null 2>&1";
    REQUIRE_MESSAGE(std::system(command.c_str()) == 0, "heif-enc (Debian's libheif-examples) must be installed");
    fs::remove(source);
}

constexpr std::int64_t kMay1 = 1714521600;  // 2024-05-01 00:00 UTC

// The folder, with times in UTC: the first camera's clock at +02:00, the
// second's at +01:00, so their names and their capture times disagree.
struct PhoneFolder {
    test::ScratchFolder scratch;
    std::string top = scratch.file("phone");
    std::string data = scratch.file("show");
    std::string file(const std::string& name) const { return (fs::path(top) / name).string(); }

    PhoneFolder() {
        writeBytes(file("Thumbs.db"), "cache");
        writeBytes(file("notes.txt"), "trip");
        writeBytes(file("cover.bmp"), encodeBmp(solid(40, 30, kGrey)));
        setModified(file("cover.bmp"), kMay1 + 7 * 3600);  // 07:00, no EXIF
        writeBytes(file("DCIM/100APPLE/IMG_0001.JPG"),  // 08:00
                   withExif(encodeJpeg(sideways(kBlue, kRed), 95), cameraExif(6, "2024:05:01 10:00:00", "+02:00")));
        writeHeic(file("DCIM/100APPLE/IMG_0002.HEIC"),  // 08:30
                  withExif(encodeJpeg(sideways(kGreen, kMagenta), 95), cameraExif(6, "2024:05:01 10:30:00", "+02:00")));
        writeBytes(file("DCIM/100APPLE/IMG_0002.AAE"), "<plist/>");
        writeBytes(file("DCIM/100APPLE/IMG_0003.MOV"), "moov");
        const std::string whole = encodeJpeg(solid(64, 48, kYellow), 95);
        writeBytes(file("DCIM/100APPLE/IMG_0004.JPG"), whole.substr(0, whole.size() / 2));
        writeBytes(file("DCIM/101ANDRO/IMG_0001.jpg"),  // 08:15
                   withExif(encodeJpeg(solid(32, 24, kCyan), 95), cameraExif(1, "2024:05:01 09:15:00", "+01:00")));
        writeBytes(file("DCIM/101ANDRO/IMG_0002.png"), encodeBmp(solid(2, 2, 0)));  // not a PNG inside
        fs::rename(file("DCIM/101ANDRO/IMG_0002.png"), file("DCIM/101ANDRO/IMG_0002.bmp"));
        setModified(file("DCIM/101ANDRO/IMG_0002.bmp"), kMay1 + 8 * 3600 + 45 * 60);  // 08:45
    }

    MadeShow make(std::vector<std::string> args) const {
        args.push_back(top);
        args.push_back(data);
        return makeShow(parseShowArguments(args));
    }
};

bool near(const std::uint8_t* bgr, std::uint32_t rgb) {
    const int expected[] = {static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                            static_cast<int>(rgb >> 16 & 0xFF)};
    for (int i = 0; i < 3; ++i)
        if (std::abs(bgr[i] - expected[i]) > 40) return false;
    return true;
}

// Each slide of the made show as "WxH left-colour right-colour", sampled a
// quarter in from either side on the middle row.
std::string slidesOf(const std::string& data, int count) {
    const std::pair<std::uint32_t, const char*> names[] = {{kRed, "red"},   {kBlue, "blue"},      {kGreen, "green"},
                                                           {kMagenta, "magenta"}, {kCyan, "cyan"}, {kGrey, "grey"},
                                                           {kYellow, "yellow"}, {0, "black"}};
    const auto colourAt = [&](const Bitmap& picture, int x) -> std::string {
        const std::uint8_t* p = picture.row(picture.height() / 2) + 3 * x;
        for (const auto& [rgb, name] : names)
            if (near(p, rgb)) return name;
        return "?";
    };
    std::vector<std::string> slides;
    for (int n = 1; n <= count; ++n) {
        char stem[16];
        std::snprintf(stem, sizeof stem, "Image%03d", n);
        const fs::path jpeg = fs::path(data) / (std::string(stem) + ".jpg");
        const Bitmap picture = fs::exists(jpeg) ? readJpegFile(jpeg.string())
                                                : readBmpFile((fs::path(data) / (std::string(stem) + ".bmp")).string());
        slides.push_back(std::to_string(picture.width()) + "x" + std::to_string(picture.height()) + " " +
                         colourAt(picture, picture.width() / 4) + " " + colourAt(picture, picture.width() * 3 / 4));
    }
    return testing::joined(slides);
}

const std::string kCover = "40x30 grey grey", kFirstCamera1 = "64x48 red blue", kHeic = "64x48 magenta green",
                  kSecondCamera1 = "32x24 cyan cyan", kSecondCamera2 = "2x2 black black";

}  // namespace

TEST_CASE("phone folder: every readable picture becomes an upright slide; the rest is reported") {
    const PhoneFolder phone;
    const MadeShow made = phone.make({});
    CHECK(made.slideCount == 5);
    CHECK(slidesOf(phone.data, 5) == testing::joined({kCover, kFirstCamera1, kHeic, kSecondCamera1, kSecondCamera2}));
    CHECK_FALSE(fs::exists(fs::path(phone.data) / "Image006.dat"));

    REQUIRE(made.slidesPerFolder.size() == 3);
    CHECK(made.slidesPerFolder[0].folder == ".");
    CHECK(made.slidesPerFolder[0].slides == 1);
    CHECK(made.slidesPerFolder[1].folder == "DCIM/100APPLE");
    CHECK(made.slidesPerFolder[1].slides == 2);
    CHECK(made.slidesPerFolder[2].folder == "DCIM/101ANDRO");
    CHECK(made.slidesPerFolder[2].slides == 2);

    CHECK(skippedSummary(made.skipped) == "skipped 1 video, 1 edit sidecar, 1 system file, 1 other file");
    REQUIRE(made.unreadable.size() == 1);
    CHECK(made.unreadable[0].path == phone.file("DCIM/100APPLE/IMG_0004.JPG"));
    CHECK(made.unreadable[0].reason == "the file ends before the picture does");
}

TEST_CASE("phone folder: --order taken follows the day across both cameras") {
    const PhoneFolder phone;
    const MadeShow made = phone.make({"--order", "taken"});
    REQUIRE(made.slideCount == 5);
    // 07:00 by the file's time, 08:00, 08:15, 08:30 by EXIF, 08:45 by the file's time.
    CHECK(slidesOf(phone.data, 5) == testing::joined({kCover, kFirstCamera1, kSecondCamera1, kHeic, kSecondCamera2}));
}

TEST_CASE("phone folder: --strict refuses it, --top-only leaves the sub-folders out") {
    const PhoneFolder phone;
    CHECK_THROWS_WITH_AS(phone.make({"--strict"}),
                         doctest::Contains("notes.txt: only JPEG (.jpg, .jpeg), PNG (.png), BMP (.bmp) and HEIF"),
                         AppError);
    CHECK_FALSE(fs::exists(phone.data));

    const MadeShow top = phone.make({"--top-only"});
    CHECK(top.slideCount == 1);
    CHECK(slidesOf(phone.data, 1) == testing::joined({kCover}));
    CHECK(skippedSummary(top.skipped) == "skipped 1 system file, 1 other file");
}

TEST_CASE("capture time: EXIF with and without its offset, and what does not count") {
    const auto tiffOf = [](const std::string& exif) { return exif.substr(6); };
    CHECK(captureTimeInExif(tiffOf(cameraExif(1, "2024:05:01 10:00:00", "+02:00"))) == kMay1 + 8 * 3600);
    CHECK(captureTimeInExif(tiffOf(cameraExif(1, "2024:05:01 10:00:00", "-05:30"))) == kMay1 + 15 * 3600 + 30 * 60);
    CHECK(captureTimeInExif(tiffOf(cameraExif(1, "2024:02:29 23:59:59", "+00:00"))) == 1709251199);
    for (const std::string blank : {"    :  :     :  :  ", "0000:00:00 00:00:00", "2024-05-01 10:00:00"}) {
        CAPTURE(blank);
        CHECK_FALSE(captureTimeInExif(tiffOf(cameraExif(1, blank, "+02:00"))).has_value());
    }
    // Cut anywhere, the block reads as having no time rather than past its end.
    const std::string whole = tiffOf(cameraExif(1, "2024:05:01 10:00:00", "+02:00"));
    for (std::size_t length = 0; length < whole.size(); ++length) CHECK_FALSE(captureTimeInExif(whole.substr(0, length)));
}
