/*
 * Makes a small upright bitmap of a picture, from a path, from file bytes, or from a JPEG that was
 * already decoded. The path form settles the kind and reads the file, then the bytes form picks a
 * decoder by that kind. JPEG rows are shrunk as they arrive; the other kinds are decoded whole and
 * shrunk by a shared helper. JPEG pixels stay in their stored orientation until the end, so the
 * turn works on the small bitmap.
 */
#include "studio/slide_thumbnail.h"

#include "authoring/heif_picture.h"
#include "authoring/jpeg_stored_size.h"
#include "authoring/png_picture.h"
#include "authoring/upright_pixels.h"
#include "base/error.h"
#include "base/file.h"
#include "imaging/bmp_file.h"
#include "imaging/exif_orientation.h"
#include "imaging/jpeg_convert.h"
#include "imaging/resample.h"

#include <optional>

namespace ssaver {

namespace {

// Applying it twice with the same flag gives the size back. A 4000x3000 photo that needs a quarter
// turn is fitted as 3000x4000; if that gives 45x60, the target in stored orientation is 60x45.
PictureSize sidesSwapped(PictureSize size, bool swap) { return swap ? PictureSize{size.height, size.width} : size; }

Bitmap fittedCopy(const Bitmap& picture, PictureSize box) {
    const PictureSize size = fittedSize({picture.width(), picture.height()}, box);
    if (size == PictureSize{picture.width(), picture.height()}) return picture;
    Bitmap target(size.width, size.height);
    Bitmap source = picture;
    resampleBSpline(source.view(), target.view());
    return target;
}

// Rescales the rows into the target as they are decoded.
class ShrinkingReceiver final : public JpegRowReceiver {
public:
    explicit ShrinkingReceiver(Bitmap& target) : target_(target) {}
    // The decoded size is known only here, so the resampler is made now; takeRows relies on it.
    void start(int width, int height) override { resampler_.emplace(width, height, target_.view()); }
    void takeRows(const std::uint8_t* const* rows, int count) noexcept override { resampler_->takeRows(rows, count); }
    void finish() {
        if (resampler_) resampler_->finish();
    }

private:
    Bitmap& target_;
    std::optional<RowResampler> resampler_;
};

Bitmap jpegThumbnail(std::string_view bytes, PictureSize box) {
    const auto tag = findExifOrientation(bytes);
    // A missing tag or a value outside 2 to 8 counts as upright.
    const int orientation = tag && tag->value >= 2 && tag->value <= 8 ? tag->value : kUpright;
    const bool swap = orientationSwapsSides(orientation);
    JpegDecoding how;
    how.refuseCutShort = true;
    const auto stored = jpegStoredSize(bytes);
    if (!stored) return decodeJpeg(bytes, how);  // raises the decoder's own reason
    const PictureSize target = sidesSwapped(fittedSize(sidesSwapped(*stored, swap), box), swap);
    how.scaleDenominator = jpegDecodeScale(*stored, target);
    Bitmap picture(target.width, target.height);
    ShrinkingReceiver receiver(picture);
    decodeJpegRows(bytes, how, receiver);
    // Must follow the last row and come before the picture is read.
    receiver.finish();
    return orientation == kUpright ? picture : uprightPixels(picture, orientation);
}

}  // namespace

std::optional<Bitmap> slideThumbnailOfDecoded(const Bitmap& decoded, int orientation, PictureSize box) {
    if (orientation < 2 || orientation > 8) orientation = kUpright;
    const bool swap = orientationSwapsSides(orientation);
    const PictureSize stored{decoded.width(), decoded.height()};
    const PictureSize target = sidesSwapped(fittedSize(sidesSwapped(stored, swap), box), swap);
    // One short side is enough to refuse: a 60x45 target needs at least 120x90, so 119x90 gives
    // nothing.
    if (stored.width < 2 * target.width || stored.height < 2 * target.height) return std::nullopt;
    Bitmap picture(target.width, target.height);
    Bitmap source = decoded;
    resampleBSpline(source.view(), picture.view());
    return orientation == kUpright ? picture : uprightPixels(picture, orientation);
}

Bitmap slideThumbnail(std::string_view bytes, PictureKind kind, PictureSize box, std::uint32_t background) {
    switch (kind) {
    case PictureKind::Jpeg: return jpegThumbnail(bytes, box);
    case PictureKind::Bmp: return fittedCopy(decodeBmp(bytes), box);
    case PictureKind::Png: return fittedCopy(decodePng(bytes, background), box);
    case PictureKind::Heif: return fittedCopy(decodeHeif(bytes), box);
    default: throw AppError("not a JPEG, PNG, BMP or HEIF picture");
    }
}

Bitmap slideThumbnailOf(const std::string& path, PictureSize box, std::uint32_t background) {
    const PictureKind kind = pictureKindOf(path);
    // Checked before reading, so a file of another kind is never loaded.
    if (kind == PictureKind::Other) throw AppError("not a JPEG, PNG, BMP or HEIF picture");
    return slideThumbnail(readWholeFile(path), kind, box, background);
}

}  // namespace ssaver
