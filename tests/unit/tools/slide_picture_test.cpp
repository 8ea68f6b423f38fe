// Pictures on their way into a data folder: photos come out upright whatever
// orientation their camera recorded, losslessly where they keep their size;
// PNG pictures keep their pixels; larger pictures are fitted to the box with
// the cubic B-spline.
#include "authoring/jpeg_encode.h"
#include "authoring/slide_picture.h"
#include "authoring/upright_pixels.h"

#include "base/error.h"
#include "imaging/bmp_file.h"
#include "imaging/exif_block.h"
#include "imaging/exif_orientation.h"
#include "imaging/jpeg_convert.h"
#include "imaging/resample.h"
#include "fakes/test_jpeg.h"
#include "tools/busy_texture.h"
#include "tools/corner_marked_picture.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <turbojpeg.h>

using namespace ssaver;

namespace {

using testing::kBlue;
using testing::kGreen;
using testing::kGrey;
using testing::kRed;
using testing::rgbAt;
using testing::setRgb;
using testing::storedAs;
using testing::uprightFixture;

bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

int largestDifference(const Bitmap& a, const Bitmap& b) {
    REQUIRE(a.width() == b.width());
    REQUIRE(a.height() == b.height());
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int i = 0; i < 3 * a.width(); ++i) largest = std::max(largest, std::abs(a.row(y)[i] - b.row(y)[i]));
    return largest;
}

std::string photo(const Bitmap& stored, int orientation, int quality = 95) {
    return testing::withExif(encodeJpeg(stored, quality), testing::orientationExif(orientation, orientation % 2 == 0));
}

std::string fullColourJpeg(const Bitmap& picture, int quality) {
    tjhandle handle = tjInitCompress();
    REQUIRE(handle);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    REQUIRE(tjCompress2(handle, picture.data(), picture.width(), static_cast<int>(picture.stride()), picture.height(),
                        TJPF_BGR, &out, &size, TJSAMP_444, quality, 0) == 0);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

bool leavesTurnToOthers(const std::string& jpeg) {
    const auto tag = findExifOrientation(jpeg);
    return tag && tag->value != kUpright;
}

extern "C" void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// A PNG file of `channels` (1 grey, 2 grey and alpha, 3 RGB, 4 RGBA) samples per pixel.
std::string pngOf(int width, int height, int channels, const std::vector<std::uint8_t>& samples) {
    std::string bytes;
    REQUIRE(stbi_write_png_to_func(appendBytes, &bytes, width, height, channels, samples.data(), width * channels));
    return bytes;
}

}  // namespace

TEST_CASE("slide pictures: every EXIF orientation comes out upright, with no tag left to turn it again") {
    // Kept at its size: the lossless turn. Fitted into a smaller box: turned as
    // pixels after the rescale, which for the larger photos starts from a
    // decode at 1/2, 1/4 or 1/8 of their size. The corner blocks are a quarter
    // of the width, so they stay whole at every scale.
    struct Case {
        int width, height, box, scale;  // box 0: kept at its size
    };
    const Case cases[] = {{64, 48, 0, 1}, {64, 48, 32, 1}, {256, 192, 64, 2}, {512, 384, 64, 4}, {1024, 768, 64, 8}};
    for (const Case& c : cases) {
        const Bitmap upright = uprightFixture(c.width, c.height, c.width / 4);
        const int w = c.box ? c.box : c.width, h = w * c.height / c.width, corner = w / 16;
        for (int orientation = 1; orientation <= 8; ++orientation) {
            CAPTURE(c.width);
            CAPTURE(c.box);
            CAPTURE(orientation);
            const Bitmap stored = storedAs(upright, orientation);
            if (c.box) CHECK(jpegDecodeScale({stored.width(), stored.height()}, {stored.width() * w / c.width,
                                                                                    stored.height() * w / c.width}) == c.scale);
            PictureOptions options;
            options.fitWidth = options.fitHeight = c.box;
            const SlidePicture slide = makeSlidePicture(photo(stored, orientation), PictureKind::Jpeg, options);
            CHECK(std::string(slide.extension) == ".jpg");
            CHECK_FALSE(leavesTurnToOthers(slide.bytes));
            const Bitmap shown = decodeJpeg(slide.bytes);
            REQUIRE(shown.width() == w);
            REQUIRE(shown.height() == h);
            CHECK(near(rgbAt(shown, corner, corner), kRed, 40));
            CHECK(near(rgbAt(shown, w - 1 - corner, corner), kGreen, 40));
            CHECK(near(rgbAt(shown, corner, h - 1 - corner), kBlue, 40));
            CHECK(near(rgbAt(shown, w - 1 - corner, h - 1 - corner), kGrey, 40));
        }
    }
}

TEST_CASE("slide pictures: the lossless turn keeps the picture's coefficients") {
    // The turned file decodes to the input's own pixels turned in memory:
    // exactly for the mirror images and the half turn, within 2 levels where
    // the sides swap (the inverse DCT rounds its column pass before its row
    // pass, and the turn swaps the two). A second compression of this texture
    // at the same quality is 3 or more levels off, 16 where the sides swap.
    // Full colour resolution (4:4:4): the decoder's smoothing of subsampled
    // colour is not symmetric and would blur the comparison.
    const std::string input = fullColourJpeg(testing::busyTexture(64, 48), 75);
    const Bitmap decoded = decodeJpeg(input);
    for (int orientation = 2; orientation <= 8; ++orientation) {
        CAPTURE(orientation);
        const std::string file = testing::withExif(input, testing::orientationExif(orientation));
        const SlidePicture slide = makeSlidePicture(file, PictureKind::Jpeg, {});
        // Turned back as the camera stored it, the result is the input's own pixels.
        const Bitmap turnedBack = storedAs(decodeJpeg(slide.bytes), orientation);
        const int tolerance = orientation >= 5 ? 2 : 0;
        CHECK(largestDifference(turnedBack, decoded) <= tolerance);
        const Bitmap compressedAgain = decodeJpeg(fullColourJpeg(decodeJpeg(slide.bytes), 75));
        CHECK(largestDifference(storedAs(compressedAgain, orientation), decoded) > tolerance + 1);
    }
}

TEST_CASE("slide pictures: a photo whose sides are not whole blocks loses at most a partial block when turned") {
    // 4:2:0 blocks are 16 pixels; 56 rows turned a quarter become 56 columns,
    // of which the partial block that would come first is trimmed.
    const Bitmap upright = uprightFixture(56, 40);
    const SlidePicture slide = makeSlidePicture(photo(storedAs(upright, 6), 6), PictureKind::Jpeg, {});
    const Bitmap shown = decodeJpeg(slide.bytes);
    CHECK(shown.width() > 56 - 16);
    CHECK(shown.width() <= 56);
    CHECK(shown.height() == 40);
    CHECK_FALSE(leavesTurnToOthers(slide.bytes));
    CHECK(near(rgbAt(shown, shown.width() - 4, 4), kGreen, 40));
    CHECK(near(rgbAt(shown, shown.width() - 4, 36), kGrey, 40));
}

TEST_CASE("slide pictures: a JPEG without orientation, or upright, is stored byte for byte") {
    const std::string plain = encodeJpeg(uprightFixture(64, 48), 90);
    const std::string tagged = testing::withExif(plain, testing::orientationExif(1));
    for (const std::string& file : {plain, tagged}) {
        const SlidePicture slide = makeSlidePicture(file, PictureKind::Jpeg, {});
        CHECK(slide.bytes == file);
    }
    // An orientation outside 1..8 is no instruction.
    const std::string odd = testing::withExif(plain, testing::orientationExif(9));
    CHECK(makeSlidePicture(odd, PictureKind::Jpeg, {}).bytes == odd);
}

TEST_CASE("slide pictures: a PNG slide has the PNG's pixels") {
    SUBCASE("colour, grey and transparency") {
        const std::uint32_t background = 10 + 20 * 256 + 30 * 65536;  // R 10, G 20, B 30
        const struct {
            const char* name;
            int channels;
            std::vector<std::uint8_t> samples;  // 3 x 2 pixels
            std::vector<std::uint32_t> expected;
        } cases[] = {
            {"RGB", 3, {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 250, 251, 252, 128, 64, 32},
             {0xFF0000, 0x00FF00, 0x0000FF, 0x010203, 0xFAFBFC, 0x804020}},
            {"grey", 1, {0, 1, 127, 128, 254, 255}, {0x000000, 0x010101, 0x7F7F7F, 0x808080, 0xFEFEFE, 0xFFFFFF}},
            {"RGBA: clear shows the background, opaque the colour",
             4, {255, 255, 255, 0, 200, 100, 50, 255, 0, 0, 0, 0, 9, 9, 9, 255, 255, 255, 255, 0, 1, 2, 3, 255},
             {0x0A141E, 0xC86432, 0x0A141E, 0x090909, 0x0A141E, 0x010203}},
            {"grey and alpha", 2, {200, 255, 200, 0, 0, 255, 255, 255, 100, 0, 50, 255},
             {0xC8C8C8, 0x0A141E, 0x000000, 0xFFFFFF, 0x0A141E, 0x323232}},
        };
        for (const auto& c : cases) {
            CAPTURE(std::string(c.name));
            PictureOptions options;
            options.background = background;
            const SlidePicture slide = makeSlidePicture(pngOf(3, 2, c.channels, c.samples), PictureKind::Png, options);
            CHECK(std::string(slide.extension) == ".bmp");
            const Bitmap shown = decodeBmp(slide.bytes);  // the show's own reader
            REQUIRE(shown.width() == 3);
            REQUIRE(shown.height() == 2);
            for (int i = 0; i < 6; ++i) CHECK(rgbAt(shown, i % 3, i / 3) == c.expected[static_cast<std::size_t>(i)]);
        }
    }
    SUBCASE("half transparent: halfway to the background") {
        PictureOptions options;
        options.background = 0;  // black
        const SlidePicture slide = makeSlidePicture(pngOf(1, 1, 4, {200, 100, 0, 128}), PictureKind::Png, options);
        CHECK(near(rgbAt(decodeBmp(slide.bytes), 0, 0), 0x643200, 1));
    }
    SUBCASE("a file that is not a PNG is refused with the reason") {
        std::string cut = pngOf(3, 2, 3, std::vector<std::uint8_t>(18, 7));
        cut.resize(cut.size() / 2);
        CHECK_THROWS_WITH_AS(makeSlidePicture(cut, PictureKind::Png, {}), doctest::Contains("not a PNG picture ("),
                             AppError);
        CHECK_THROWS_WITH_AS(makeSlidePicture("GIF89a", PictureKind::Png, {}), doctest::Contains("not a PNG picture ("),
                             AppError);
    }
}

TEST_CASE("slide pictures: the size that fits a box") {
    const struct {
        PictureSize picture, box, expected;
    } cases[] = {
        {{4000, 3000}, {1920, 1080}, {1440, 1080}},  // height reaches the box first
        {{3000, 4000}, {1920, 1080}, {810, 1080}},   // portrait
        {{4000, 1000}, {1920, 1080}, {1920, 480}},   // width reaches the box first
        {{1920, 1080}, {1920, 1080}, {1920, 1080}},  // fits exactly: kept
        {{640, 480}, {1920, 1080}, {640, 480}},      // smaller: kept
        {{1921, 10}, {1920, 1080}, {1920, 10}},      // rounded to nearest
        {{100000, 10}, {1920, 1080}, {1920, 1}},     // never below one pixel
        {{3, 2}, {1, 1}, {1, 1}},
    };
    for (const auto& c : cases) {
        CAPTURE(c.picture.width);
        CAPTURE(c.picture.height);
        const PictureSize fitted = fittedSize(c.picture, c.box);
        CHECK(fitted.width == c.expected.width);
        CHECK(fitted.height == c.expected.height);
    }
}

TEST_CASE("slide pictures: a larger picture is fitted with the cubic B-spline, whatever its kind") {
    // Grey from 40 to 215 at a straight edge, halved in size (240 x 160 into a
    // 120 x 120 box). The edge lies under the centre of target column 60 (or row
    // 40), so what the filter makes of it follows from the B-spline's definition
    // alone: the middle grey there, one pixel further on each side the weights of
    // the kernel's tail, stretched twice as wide (t = 1.25 and 1.75), borrowed
    // from the other side, and nothing two pixels away. Catmull-Rom would
    // overshoot there by 8 levels, a tent or a box would stay at 40 and 215, and
    // a half-pixel shift would move the middle grey. The borders stay flat.
    const auto bSpline = [](double t) {
        t = std::abs(t);
        return t < 1 ? (4 - 6 * t * t + 3 * t * t * t) / 6 : t < 2 ? (2 - t) * (2 - t) * (2 - t) / 6 : 0.0;
    };
    constexpr int kLow = 40, kHigh = 215;
    const double tail = (kHigh - kLow) * (bSpline(1.25) + bSpline(1.75)) / 2;
    const double profile[5] = {kLow, kLow + tail, (kLow + kHigh) / 2.0, kHigh - tail, kHigh};
    PictureOptions options;
    options.fitWidth = 120;
    options.fitHeight = 120;
    options.quality = 100;
    for (const bool across : {true, false}) {
        // The edge between source columns 120 and 121, or rows 80 and 81.
        const int edge = across ? 121 : 81, centre = across ? 60 : 40;
        Bitmap source(240, 160);
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 240; ++x) {
                const int grey = (across ? x : y) < edge ? kLow : kHigh;
                setRgb(source, x, y, static_cast<std::uint32_t>(grey) * 0x010101);
            }
        for (const PictureKind kind : {PictureKind::Jpeg, PictureKind::Bmp, PictureKind::Png}) {
            CAPTURE(across);
            CAPTURE(static_cast<int>(kind));
            std::string file;
            if (kind == PictureKind::Jpeg) {
                file = encodeJpeg(source, 100);
            } else if (kind == PictureKind::Bmp) {
                file = encodeBmp(source);
            } else {
                std::vector<std::uint8_t> rgb;
                for (int y = 0; y < 160; ++y)
                    for (int x = 0; x < 240; ++x) rgb.insert(rgb.end(), 3, static_cast<std::uint8_t>(rgbAt(source, x, y)));
                file = pngOf(240, 160, 3, rgb);
            }
            const SlidePicture slide = makeSlidePicture(file, kind, options);
            CHECK(std::string(slide.extension) == ".jpg");
            const Bitmap shown = decodeJpeg(slide.bytes);
            REQUIRE(shown.width() == 120);
            REQUIRE(shown.height() == 80);
            // Along the edge, every pixel of the five across it, and the two borders.
            const int along = across ? 80 : 120;
            for (int i = 0; i < along; i += 7) {
                CAPTURE(i);
                for (int k = -2; k <= 2; ++k) {
                    CAPTURE(k);
                    const int at = centre + k;
                    const int grey = rgbAt(shown, across ? at : i, across ? i : at) & 0xFF;
                    CHECK(std::abs(grey - profile[k + 2]) <= 3);
                }
                const int first = rgbAt(shown, across ? 0 : i, across ? i : 0) & 0xFF;
                const int last = rgbAt(shown, across ? 119 : i, across ? i : 79) & 0xFF;
                CHECK(std::abs(first - kLow) <= 3);
                CHECK(std::abs(last - kHigh) <= 3);
            }
        }
    }
    SUBCASE("a picture that fits is not touched") {
        const Bitmap source = testing::busyTexture(300, 200);
        options.fitWidth = 300;
        options.fitHeight = 200;
        const std::string file = encodeJpeg(source, 95);
        CHECK(makeSlidePicture(file, PictureKind::Jpeg, options).bytes == file);
        const std::string bitmap = encodeBmp(source);
        const SlidePicture kept = makeSlidePicture(bitmap, PictureKind::Bmp, options);
        CHECK(kept.bytes == bitmap);
        CHECK(std::string(kept.extension) == ".bmp");
    }
}

TEST_CASE("slide pictures: pictures the show could not read are refused with the show's error") {
    CHECK_THROWS_WITH_AS(makeSlidePicture("not a picture", PictureKind::Jpeg, {}),
                         doctest::Contains("not a picture the show can read (JPEG error #"), AppError);
    CHECK_THROWS_WITH_AS(makeSlidePicture(encodeBmp(testing::busyTexture(4, 4)).substr(0, 60), PictureKind::Bmp, {}),
                         "not a picture the show can read (Bitmap image is not valid)", AppError);
}

TEST_CASE("slide pictures: a JPEG to be shrunk decodes at the DCT scale that leaves twice the target") {
    const struct {
        PictureSize stored, target;
        int scale;
    } cases[] = {
        {{4000, 3000}, {1440, 1080}, 1},  // 1/2 would leave 2000 x 1500, under twice 1440 x 1080
        {{4000, 3000}, {1000, 750}, 2},
        {{4000, 3000}, {480, 360}, 4},
        {{1600, 1200}, {100, 75}, 8},    // exactly twice at 1/8
        {{1593, 1200}, {100, 75}, 8},    // ceil(1593 / 8) = 200
        {{1592, 1200}, {100, 75}, 4},    // one pixel short of twice on one axis
        {{3000, 4000}, {75, 100}, 8},
        {{300, 200}, {150, 100}, 1},
    };
    for (const auto& c : cases) {
        CAPTURE(c.stored.width);
        CAPTURE(c.target.width);
        CHECK(jpegDecodeScale(c.stored, c.target) == c.scale);
    }
}

namespace {

// Photo-like: smooth light over the frame, a few soft-edged shapes, sharp
// edges of buildings and fine grain, so every DCT band carries something.
Bitmap photoLike(int width, int height) {
    Bitmap picture(width, height);
    unsigned seed = 2024;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            double light = 120 + 60 * std::sin(3.1 * u + 1.3) * std::cos(2.3 * v) + 30 * std::sin(17 * u * v);
            if ((x / 97 + y / 61) % 5 == 0) light += 45;  // sharp-edged blocks
            seed = seed * 1103515245 + 12345;
            const double grain = static_cast<double>((seed >> 16) % 9) - 4;
            std::uint8_t* p = picture.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(std::clamp(light * 0.8 + 40 * v + grain, 0.0, 255.0));
            p[1] = static_cast<std::uint8_t>(std::clamp(light + grain, 0.0, 255.0));
            p[2] = static_cast<std::uint8_t>(std::clamp(light * 1.1 - 30 * u + grain, 0.0, 255.0));
        }
    return picture;
}

double psnr(const Bitmap& a, const Bitmap& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int i = 0; i < 3 * a.width(); ++i) {
            const double d = static_cast<double>(a.row(y)[i]) - b.row(y)[i];
            sum += d * d;
        }
    const double mse = sum / (3.0 * a.width() * a.height());
    return 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace

TEST_CASE("slide pictures: a photo shrunk while decoding matches the full decode resampled") {
    // 1/2, 1/4, 1/4 and 1/8 of a 1600 x 1200 photo, each then resampled to the
    // box, against the whole decode resampled. Each bound sits between what was
    // measured on this fixture and what decoding only down to the target's size
    // (one DCT scale coarser) measured; at 1/8 there is no coarser scale.
    const struct {
        PictureSize box;
        double measured, shortcut, bound;  // dB
    } cases[] = {
        {{400, 300}, 49.3, 44.0, 47.0},
        {{200, 150}, 46.2, 40.7, 44.0},
        {{150, 113}, 46.8, 41.6, 44.5},
        {{100, 75}, 43.4, 43.4, 42.0},
    };
    const std::string file = encodeJpeg(photoLike(1600, 1200), 90);
    Bitmap full = decodeJpeg(file);
    for (const auto& c : cases) {
        const PictureSize box = c.box;
        CAPTURE(box.width);
        PictureOptions options;
        options.fitWidth = box.width;
        options.fitHeight = box.height;
        options.quality = 100;
        const Bitmap shown = decodeJpeg(makeSlidePicture(file, PictureKind::Jpeg, options).bytes);
        Bitmap reference(box.width, box.height);
        resampleBSpline(full.view(), reference.view());
        const Bitmap referenceShown = decodeJpeg(encodeJpeg(reference, 100));
        REQUIRE(shown.width() == box.width);
        REQUIRE(shown.height() == box.height);
        const double measured = psnr(shown, referenceShown);
        MESSAGE("PSNR at " << box.width << "x" << box.height << ": " << measured << " dB (measured " << c.measured
                           << ", one scale coarser " << c.shortcut << ")");
        CHECK(measured >= c.bound);
    }
}

TEST_CASE("slide pictures: a photo shrunk as it decodes has the bytes of the whole decode resampled, then turned") {
    // Decoded heights of 45 and 75 rows come in strips of 16 with a partial
    // last one; the larger photos decode at half size first.
    struct Case {
        int uprightWidth, uprightHeight, box, orientation;
    };
    const Case cases[] = {
        {70, 45, 32, 1}, {70, 45, 32, 6}, {200, 150, 40, 1}, {200, 150, 40, 3}, {200, 150, 40, 8},
    };
    for (const Case& c : cases) {
        CAPTURE(c.uprightWidth);
        CAPTURE(c.orientation);
        const std::string file = photo(storedAs(photoLike(c.uprightWidth, c.uprightHeight), c.orientation), c.orientation, 90);
        PictureOptions options;
        options.fitWidth = options.fitHeight = c.box;
        const SlidePicture slide = makeSlidePicture(file, PictureKind::Jpeg, options);

        const bool swap = c.orientation >= 5;
        const PictureSize upright = fittedSize({c.uprightWidth, c.uprightHeight}, {c.box, c.box});
        Bitmap reference(swap ? upright.height : upright.width, swap ? upright.width : upright.height);
        const PictureSize stored = swap ? PictureSize{c.uprightHeight, c.uprightWidth} : PictureSize{c.uprightWidth, c.uprightHeight};
        JpegDecoding how;
        how.scaleDenominator = jpegDecodeScale(stored, {reference.width(), reference.height()});
        resampleBSpline(decodeJpeg(file, how).view(), reference.view());
        if (c.orientation != kUpright) reference = uprightPixels(reference, c.orientation);
        CHECK(slide.bytes == encodeJpeg(reference, options.quality));
    }
}

TEST_CASE("slide pictures: a JPEG file cut short is refused, not filled out with grey") {
    const std::string whole = encodeJpeg(testing::busyTexture(64, 64), 90);
    PictureOptions fitting;
    fitting.fitWidth = 16;
    fitting.fitHeight = 16;
    for (const PictureOptions& options : {PictureOptions{}, fitting}) {
        CAPTURE(options.fitWidth);
        CHECK_THROWS_WITH_AS(makeSlidePicture(whole.substr(0, whole.size() * 2 / 3), PictureKind::Jpeg, options),
                             kJpegCutShortMessage, AppError);
    }
}

TEST_CASE("slide pictures: the check refuses what the making refuses, and a checked photo is made as it would be") {
    const std::string photo = encodeJpeg(testing::busyTexture(64, 48), 90);
    const std::string sideways = testing::withExif(encodeJpeg(testing::busyTexture(48, 64), 90), testing::orientationExif(6));
    const std::string bitmap = encodeBmp(testing::busyTexture(8, 6));
    const struct {
        const char* name;
        std::string bytes;
        PictureKind kind;
    } cases[] = {
        {"an upright photo", photo, PictureKind::Jpeg},
        {"a photo on its side", sideways, PictureKind::Jpeg},
        {"a bitmap", bitmap, PictureKind::Bmp},
        {"a photo cut short", photo.substr(0, photo.size() * 2 / 3), PictureKind::Jpeg},
        {"a photo on its side cut short", sideways.substr(0, sideways.size() / 2), PictureKind::Jpeg},
        {"no picture", "not a picture", PictureKind::Jpeg},
        {"a bitmap cut short", bitmap.substr(0, 60), PictureKind::Bmp},
        // At an eighth its bytes could code it; kept at its size, it is made
        // by a full decode, which its bytes cannot feed.
        {"a photo whose header claims 25 million pixels", testing::withFrameSize(photo, 5000, 5000), PictureKind::Jpeg},
    };
    const auto refusal = [](const std::function<void()>& run) -> std::string {
        try {
            run();
        } catch (const AppError& error) {
            return error.what();
        }
        return "";
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        const std::string made = refusal([&] { makeSlidePicture(c.bytes, c.kind, {}); });
        CHECK(refusal([&] { checkSlidePicture(c.bytes, c.kind, {}); }) == made);
        if (!made.empty()) continue;
        PictureOptions checked;
        checked.checked = true;
        CHECK(makeSlidePicture(c.bytes, c.kind, checked).bytes == makeSlidePicture(c.bytes, c.kind, {}).bytes);
    }
}
