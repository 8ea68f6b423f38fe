// The slide list's small pictures: each kind of the phone's folder, and a
// large photo stored on its side, come out fitted into the box and upright as
// the show shows them; a JPEG cut short is refused as the maker refuses it.
#include "studio/slide_thumbnail.h"

#include "studio/picture_folder_scan.h"

#include "base/error.h"
#include "imaging/jpeg_convert.h"
#include "studio_workspace.h"
#include "tools/corner_marked_picture.h"

#include <doctest/doctest.h>

#include <string>

using namespace ssaver;
using namespace ssaver::testing;

namespace {

// "WxH" and the colours of the four corners (top left, top right, bottom
// left, bottom right), an eighth of each side in.
std::string shapeOf(const Bitmap& picture) {
    const std::pair<std::uint32_t, const char*> names[] = {{kRed, "red"},   {kBlue, "blue"},  {kGreen, "green"},
                                                           {kCyan, "cyan"}, {kGrey, "grey"}, {0, "black"}};
    const auto at = [&](int x, int y) -> std::string {
        for (const auto& [rgb, name] : names)
            if (closeToRgb(picture.row(y) + 3 * x, rgb)) return name;
        return "?";
    };
    const int inX = picture.width() / 8, inY = picture.height() / 8;
    const int right = picture.width() - 1 - inX, bottom = picture.height() - 1 - inY;
    return std::to_string(picture.width()) + "x" + std::to_string(picture.height()) + " " + at(inX, inY) + " " +
           at(right, inY) + " " + at(inX, bottom) + " " + at(right, bottom);
}

}  // namespace

TEST_CASE("slide thumbnails: fitted into the box and upright, from every kind of picture") {
    StudioWorkspace workspace;
    const PhoneFolder phone(workspace.scratch.file(""));
    // 1600 x 1200 upright, stored on its side with orientation 6: decoded at
    // an eighth and turned after.
    const std::string photo = workspace.picture("large.jpg");
    writeFile(photo, withExif(encodeJpeg(storedAs(uprightFixture(1600, 1200, 320), 6), 90),
                              cameraExif(6, "2024:05:01 10:00:00")));
    const struct {
        std::string path;
        PictureSize box;
        std::string shape;
    } cases[] = {
        {photo, {64, 48}, "64x48 red green blue grey"},
        {photo, {30, 30}, "30x23 red green blue grey"},
        {phone.file("DCIM/100APPLE/IMG_0001.JPG"), {32, 32}, "32x24 red blue red blue"},
        {phone.file("DCIM/100APPLE/IMG_0002.HEIC"), {32, 24}, "32x24 red green blue grey"},
        {phone.file("cover.bmp"), {20, 20}, "20x15 grey grey grey grey"},
        // Smaller than the box: kept as it is.
        {phone.file("DCIM/101ANDRO/IMG_0001.jpg"), {64, 48}, "32x24 cyan cyan cyan cyan"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.path);
        CHECK(shapeOf(slideThumbnailOf(c.path, c.box)) == c.shape);
    }
    CHECK_THROWS_WITH_AS(slideThumbnailOf(phone.file("DCIM/100APPLE/IMG_0004.JPG"), {64, 48}), kJpegCutShortMessage,
                         AppError);
    CHECK_THROWS_AS(slideThumbnailOf(phone.file("notes.txt"), {64, 48}), AppError);
}

TEST_CASE("slide thumbnails: a scan's, made from the eighth its check decoded, look like the list's own") {
    StudioWorkspace workspace;
    writeFile(workspace.picture("large.jpg"), withExif(encodeJpeg(storedAs(uprightFixture(1600, 1200, 320), 6), 90),
                                                       cameraExif(6, "2024:05:01 10:00:00")));
    writeFile(workspace.picture("small.jpg"), withExif(encodeJpeg(sideways(kBlue, kRed), 95), cameraExif(6, "2024:05:01 11:00:00")));
    workspace.addBmp("cover.bmp", 40, 30, kGrey);
    PictureScanOptions options;
    options.thumbnailBox = {64, 48};
    const PictureFolderScan scan = scanPictureFolder(workspace.pictures, options);
    REQUIRE(scan.pictures.size() == 3);
    const std::string large = workspace.picture("large.jpg");
    REQUIRE(scan.thumbnails.count(large) == 1);
    CHECK(shapeOf(scan.thumbnails.at(large)) == shapeOf(slideThumbnailOf(large, options.thumbnailBox)));
    // A photo whose eighth is too small, and a bitmap, which has none: the
    // list's worker makes them from the file.
    for (const char* name : {"small.jpg", "cover.bmp"}) CHECK(scan.thumbnails.count(workspace.picture(name)) == 0);
}
