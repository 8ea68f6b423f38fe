#include "authoring/slide_picture.h"

#include "authoring/heif_picture.h"
#include "authoring/jpeg_stored_size.h"
#include "authoring/jpeg_encode.h"
#include "authoring/jpeg_upright.h"
#include "authoring/png_picture.h"
#include "authoring/upright_pixels.h"
#include "base/error.h"
#include "base/utf8_path.h"
#include "imaging/bmp_file.h"
#include "imaging/exif_orientation.h"
#include "imaging/jpeg_convert.h"
#include "imaging/resample.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>

namespace ssaver {

namespace {

// Decodes as the show will, so a picture that would stop the show is refused
// now; so is a JPEG file cut short, which the show would fill out with grey.
template <typename Decode>
auto decodeAsShow(Decode decode) {
    try {
        return decode();
    } catch (const AppError& error) {
        if (error.what() == std::string(kJpegCutShortMessage)) throw;
        throw AppError(std::string("not a picture the show can read (") + error.what() + ")");
    }
}

JpegDecoding asShow(int scaleDenominator) {
    JpegDecoding how;
    how.scaleDenominator = scaleDenominator;
    how.refuseCutShort = true;
    return how;
}

// The camera's orientation tag of a JPEG, or upright where it has none that
// turns anything.
int photoOrientation(std::string_view bytes) {
    const auto tag = findExifOrientation(bytes);
    return tag && tag->value >= 2 && tag->value <= 8 ? tag->value : kUpright;
}

Bitmap decodeAsShow(std::string_view bytes, PictureKind kind) {
    return decodeAsShow([&] { return kind == PictureKind::Bmp ? decodeBmp(bytes) : decodeJpeg(bytes, asShow(1)); });
}

// Rescales the rows into the target as they are decoded.
class ResamplingReceiver final : public JpegRowReceiver {
public:
    explicit ResamplingReceiver(Bitmap& target) : target_(target) {}

    void start(int width, int height) override { resampler_.emplace(width, height, target_.view()); }
    void takeRows(const std::uint8_t* const* rows, int count) noexcept override { resampler_->takeRows(rows, count); }
    void finish() { resampler_->finish(); }

private:
    Bitmap& target_;
    std::optional<RowResampler> resampler_;
};

PictureSize sidesSwapped(PictureSize size, bool swap) {
    return swap ? PictureSize{size.height, size.width} : size;
}

bool needsFitting(PictureSize size, const PictureOptions& options) {
    return options.fitWidth > 0 && options.fitHeight > 0 &&
           !(fittedSize(size, {options.fitWidth, options.fitHeight}) == size);
}

// The upright picture's size once fitted, from its size before any DCT scaling.
PictureSize fittedUpright(PictureSize upright, const PictureOptions& options) {
    return fittedSize(upright, {options.fitWidth, options.fitHeight});
}

// Rescales as stored, then turns: the turn moves a screen-sized picture, and
// no second full-sized copy of a photo is ever made.
SlidePicture fittedSlide(Bitmap& target, int orientation, const PictureOptions& options) {
    if (orientation != kUpright) target = uprightPixels(target, orientation);
    return {encodeJpeg(target, options.quality), ".jpg"};
}

SlidePicture fitted(Bitmap& picture, PictureSize size, int orientation, const PictureOptions& options,
                    HelperThread* helper) {
    const PictureSize stored = sidesSwapped(size, orientationSwapsSides(orientation));
    Bitmap target(stored.width, stored.height);
    resampleBSpline(picture.view(), target.view(), helper);
    return fittedSlide(target, orientation, options);
}

// A photo is rescaled while it decodes: only a strip of it is ever held.
SlidePicture fittedJpeg(std::string_view bytes, PictureSize stored, PictureSize size, int orientation,
                        const PictureOptions& options) {
    const PictureSize target = sidesSwapped(size, orientationSwapsSides(orientation));
    Bitmap picture(target.width, target.height);
    ResamplingReceiver receiver(picture);
    decodeAsShow([&] { decodeJpegRows(bytes, asShow(jpegDecodeScale(stored, target)), receiver); });
    receiver.finish();
    return fittedSlide(picture, orientation, options);
}

SlidePicture fitted(Bitmap& picture, const PictureOptions& options, HelperThread* helper) {
    return fitted(picture, fittedUpright({picture.width(), picture.height()}, options), kUpright, options, helper);
}

}  // namespace

PictureKind pictureKindOf(const std::string& path) {
    std::string extension = utf8Of(pathFromUtf8(path).extension());
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".jpg" || extension == ".jpeg") return PictureKind::Jpeg;
    if (extension == ".bmp") return PictureKind::Bmp;
    if (extension == ".png") return PictureKind::Png;
    if (extension == ".heic" || extension == ".heif") return PictureKind::Heif;
    return PictureKind::Other;
}

PictureSize fittedSize(PictureSize picture, PictureSize box) {
    if (picture.width <= box.width && picture.height <= box.height) return picture;
    const std::int64_t w = picture.width, h = picture.height, bw = box.width, bh = box.height;
    // Whichever side reaches the box first sets the scale; the other is rounded.
    if (w * bh >= h * bw) return {box.width, static_cast<int>(std::max<std::int64_t>(1, (2 * h * bw + w) / (2 * w)))};
    return {static_cast<int>(std::max<std::int64_t>(1, (2 * w * bh + h) / (2 * h))), box.height};
}

int jpegDecodeScale(PictureSize stored, PictureSize target) {
    for (const int denominator : {8, 4, 2}) {
        const int width = (stored.width + denominator - 1) / denominator;
        const int height = (stored.height + denominator - 1) / denominator;
        if (width >= 2 * target.width && height >= 2 * target.height) return denominator;
    }
    return 1;
}

SlidePicture makeSlidePicture(std::string_view bytes, PictureKind kind, const PictureOptions& options,
                              HelperThread* helper) {
    if (kind == PictureKind::Png || kind == PictureKind::Heif) {
        Bitmap picture = kind == PictureKind::Png ? decodePng(bytes, options.background) : decodeHeif(bytes);
        if (needsFitting({picture.width(), picture.height()}, options)) return fitted(picture, options, helper);
        // The show plays JPEG and bitmaps only; a phone's photo stays a photo.
        if (kind == PictureKind::Heif) return {encodeJpeg(picture, options.quality), ".jpg"};
        return {encodeBmp(picture), ".bmp"};
    }
    if (kind == PictureKind::Bmp) {
        Bitmap picture = decodeAsShow(bytes, kind);
        if (needsFitting({picture.width(), picture.height()}, options)) return fitted(picture, options, helper);
        return {std::string(bytes), ".bmp"};
    }
    const int orientation = photoOrientation(bytes);
    const bool swap = orientationSwapsSides(orientation);
    // A photo to be shrunk decodes straight to a smaller size; one whose
    // header cannot be read is decoded in full for the show's own reason.
    if (const auto stored = jpegStoredSize(bytes)) {
        const PictureSize upright = sidesSwapped(*stored, swap);
        if (needsFitting(upright, options)) {
            return fittedJpeg(bytes, *stored, fittedUpright(upright, options), orientation, options);
        }
        if (options.checked) {
            if (orientation == kUpright) return {std::string(bytes), ".jpg"};
            return {turnJpegUpright(bytes, orientation), ".jpg"};
        }
    }
    Bitmap picture = decodeAsShow(bytes, kind);
    const PictureSize upright = sidesSwapped({picture.width(), picture.height()}, swap);
    if (needsFitting(upright, options)) return fitted(picture, fittedUpright(upright, options), orientation, options, helper);
    if (orientation == kUpright) return {std::string(bytes), ".jpg"};
    picture = Bitmap();  // the turn works on the file's coefficients; the pixels need not wait for it
    return {turnJpegUpright(bytes, orientation), ".jpg"};
}

std::uint64_t pictureDigest(std::string_view bytes) {
    const std::uint64_t digest = std::hash<std::string_view>{}(bytes) ^ (static_cast<std::uint64_t>(bytes.size()) << 1);
    return digest ? digest : 1;
}

Bitmap checkSlidePicture(std::string_view bytes, PictureKind kind, const PictureOptions& options) {
    if (kind != PictureKind::Jpeg) {
        makeSlidePicture(bytes, kind, options);
        return Bitmap();
    }
    JpegDecoding how = asShow(8);
    // A photo that keeps its size is made from a full decode (or copied once
    // checked), so the limits are those of its full size; one to be shrunk is
    // decoded scaled, and the limits are those of the scaled picture.
    if (const auto stored = jpegStoredSize(bytes)) {
        how.limitStoredSize = !needsFitting(sidesSwapped(*stored, orientationSwapsSides(photoOrientation(bytes))), options);
    }
    return decodeAsShow([&] { return decodeJpeg(bytes, how); });
}

PictureSize checkShowJpeg(std::string_view bytes) {
    JpegDecoding how;
    how.scaleDenominator = 8;
    how.limitStoredSize = true;
    decodeJpeg(bytes, how);
    // Decoded, so its header reads.
    return jpegStoredSize(bytes).value_or(PictureSize{});
}

}  // namespace ssaver
