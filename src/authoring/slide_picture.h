#pragma once
// One picture of the author's folder made into a slide picture the screen saver
// shows as the author sees it: JPEG photos turned upright by their EXIF
// orientation, PNG pictures stored as 24-bit bitmaps, and, when asked,
// pictures larger than a screen rescaled with the show's B-spline resampler to
// fit inside it and stored as JPEG.
#include "imaging/bitmap.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ssaver {

class HelperThread;

struct PictureOptions {
    int fitWidth = 0;  // 0: pictures keep their size
    int fitHeight = 0;
    int quality = 90;             // of the JPEG files that rescaling makes
    std::uint32_t background = 0;  // Windows colour behind transparent PNG pixels
    // checkSlidePicture passed these very bytes: a JPEG that keeps its size
    // is copied or turned upright without being decoded again.
    bool checked = false;
};

enum class PictureKind { Jpeg, Bmp, Png, Heif, Other };

// By the file name's extension, in any letter case: .jpg and .jpeg, .bmp, .png,
// .heic and .heif.
PictureKind pictureKindOf(const std::string& path);

struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The largest size of the same proportions (each side rounded to nearest, at
// least 1) inside the box; a picture that fits already keeps its size.
PictureSize fittedSize(PictureSize picture, PictureSize box);

// The DCT scaling (8 for 1/8, 4, 2, or 1 for none) a JPEG of size `stored` is
// decoded with on its way to `target`: the largest reduction that leaves the
// decoded picture at least twice the target on both axes, so the B-spline
// resampler still does the last, exact step.
int jpegDecodeScale(PictureSize stored, PictureSize target);

struct SlidePicture {
    std::string bytes;      // the file to store
    const char* extension;  // ".jpg" or ".bmp"
};

// The slide file for the picture file `bytes` of the given kind (not Other).
// HEIF pictures are stored as JPEG of the options' quality.
// Raises AppError with the reason when the picture does not decode: for JPEG
// and BMP "not a picture the show can read (<the show's error>)", for a JPEG
// file cut short kJpegCutShortMessage. `helper`, when given, takes half of
// each rescale of a whole decoded picture; a JPEG photo being shrunk is
// instead rescaled strip by strip as it decodes, on the calling thread, and
// never held whole.
SlidePicture makeSlidePicture(std::string_view bytes, PictureKind kind, const PictureOptions& options,
                              HelperThread* helper = nullptr);

// Raises what makeSlidePicture raises for the picture, without keeping what
// it makes. A JPEG is decoded at an eighth by the DCT scaling, which reads
// every scan and coefficient of the file as the full decode does and so meets
// the same faults, in a fraction of the time; only a picture too large for
// this computer's memory at full size passes here and not there. Gives back
// that eighth of a JPEG, as stored (not turned upright), for a caller that
// shows a small picture of it; of another kind, an empty picture.
Bitmap checkSlidePicture(std::string_view bytes, PictureKind kind, const PictureOptions& options);

// Raises what the show's own reading of the JPEG file raises ("JPEG error
// #<n>"; a file cut short is no error, as the show fills it out with grey),
// decoding at an eighth by the DCT scaling within the limits of the full
// size: every scan and coefficient is read as the full decode reads them, so
// the faults met are the same, in a fraction of the time. Gives the
// picture's size as stored.
PictureSize checkShowJpeg(std::string_view bytes);

// A picture file's bytes told apart from any other's it may have held, for a
// maker handed pictures checked before; never 0, which stands for none.
std::uint64_t pictureDigest(std::string_view bytes);

}  // namespace ssaver
