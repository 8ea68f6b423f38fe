#include "authoring/slide_picture.h"

#include "authoring/jpeg_encode.h"
#include "authoring/jpeg_upright.h"
#include "authoring/png_picture.h"
#include "authoring/upright_pixels.h"
#include "base/error.h"
#include "imaging/bmp_file.h"
#include "imaging/exif_orientation.h"
#include "imaging/jpeg_convert.h"
#include "imaging/resample.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace ssaver {

namespace {

// Decodes as the show will, so a picture that would stop the show is refused now.
Bitmap decodeAsShow(std::string_view bytes, PictureKind kind) {
    try {
        return kind == PictureKind::Bmp ? decodeBmp(bytes) : decodeJpeg(bytes);
    } catch (const AppError& error) {
        throw AppError(std::string("not a picture the show can read (") + error.what() + ")");
    }
}

bool needsFitting(PictureSize size, const PictureOptions& options) {
    return options.fitWidth > 0 && options.fitHeight > 0 &&
           !(fittedSize(size, {options.fitWidth, options.fitHeight}) == size);
}

// Rescales as stored, then turns: the turn moves a screen-sized picture, and
// no second full-sized copy of a photo is ever made.
SlidePicture fitted(Bitmap& picture, int orientation, const PictureOptions& options, HelperThread* helper) {
    const bool swap = orientationSwapsSides(orientation);
    const PictureSize upright{swap ? picture.height() : picture.width(), swap ? picture.width() : picture.height()};
    const PictureSize size = fittedSize(upright, {options.fitWidth, options.fitHeight});
    Bitmap target(swap ? size.height : size.width, swap ? size.width : size.height);
    resampleBSpline(picture.view(), target.view(), helper);
    if (orientation != kUpright) target = uprightPixels(target, orientation);
    return {encodeJpeg(target, options.quality), ".jpg"};
}

}  // namespace

PictureKind pictureKindOf(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".jpg" || extension == ".jpeg") return PictureKind::Jpeg;
    if (extension == ".bmp") return PictureKind::Bmp;
    if (extension == ".png") return PictureKind::Png;
    return PictureKind::Other;
}

PictureSize fittedSize(PictureSize picture, PictureSize box) {
    if (picture.width <= box.width && picture.height <= box.height) return picture;
    const std::int64_t w = picture.width, h = picture.height, bw = box.width, bh = box.height;
    // Whichever side reaches the box first sets the scale; the other is rounded.
    if (w * bh >= h * bw) return {box.width, static_cast<int>(std::max<std::int64_t>(1, (2 * h * bw + w) / (2 * w)))};
    return {static_cast<int>(std::max<std::int64_t>(1, (2 * w * bh + h) / (2 * h))), box.height};
}

SlidePicture makeSlidePicture(std::string_view bytes, PictureKind kind, const PictureOptions& options,
                              HelperThread* helper) {
    if (kind == PictureKind::Png) {
        Bitmap picture = decodePng(bytes, options.background);
        if (needsFitting({picture.width(), picture.height()}, options))
            return fitted(picture, kUpright, options, helper);
        return {encodeBmp(picture), ".bmp"};
    }
    Bitmap picture = decodeAsShow(bytes, kind);
    if (kind == PictureKind::Bmp) {
        if (needsFitting({picture.width(), picture.height()}, options))
            return fitted(picture, kUpright, options, helper);
        return {std::string(bytes), ".bmp"};
    }
    const auto tag = findExifOrientation(bytes);
    const int orientation = tag && tag->value >= 2 && tag->value <= 8 ? tag->value : kUpright;
    const bool swap = orientationSwapsSides(orientation);
    const PictureSize upright{swap ? picture.height() : picture.width(), swap ? picture.width() : picture.height()};
    if (needsFitting(upright, options)) return fitted(picture, orientation, options, helper);
    if (orientation == kUpright) return {std::string(bytes), ".jpg"};
    picture = Bitmap();  // the turn works on the file's coefficients; the pixels need not wait for it
    return {turnJpegUpright(bytes, orientation), ".jpg"};
}

}  // namespace ssaver
