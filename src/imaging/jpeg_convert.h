#pragma once
// JPEG pictures into 24-bit bitmaps: decoded once at full size with the
// library's default, accurate settings (islow DCT, fancy upsampling).
// Greyscale comes out as grey colour, CMYK and YCCK (Adobe's inverted form
// when the file carries Adobe's marker) as RGB.
//
// A decoding failure raises AppError "JPEG error #<n>" with the library's
// message code; so does a picture past kMaxPicturePixels
// (imaging/picture_limit.h) or that declares more pixels than its file can
// hold (more than 16 Mi pixels and more than 256 per byte of the file), both
// code JERR_IMAGE_TOO_BIG, raised before anything is allocated; a picture of
// more than kMaxJpegScans scans (JERR_BAD_SCAN_SCRIPT, raised as the scan
// after the last allowed one begins); and a bitmap that cannot be allocated
// (JERR_OUT_OF_MEMORY).
// Warnings (a truncated file, for example) are not errors: the picture comes
// out as far as the library could decode it.
#include "imaging/bitmap.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ssaver {

// The most scans a picture may have. Each scan of a progressive file walks
// every 8x8 block of its components, whatever its data (a scan of a few bytes
// of end-of-band runs does as well), so a small crafted file of thousands of
// scans holds its reader for minutes. The library's standard scripts use at
// most 18 (10 for colour, 6 for grey, 18 for CMYK). Measured on the 32-bit
// build under Wine at the size limit (8192 x 8192, colour): a flat picture
// decodes in 250 ms and each further scan adds up to 35 ms, so 20 scans keep
// the worst such picture near one second.
constexpr int kMaxJpegScans = 20;

// How the authoring helper asks for a photo it is about to shrink; the show
// itself always decodes with the defaults.
struct JpegDecoding {
    // 1, 2, 4 or 8: the library's DCT scaling decodes straight to
    // ceil(width / n) x ceil(height / n), far faster than at full size.
    int scaleDenominator = 1;
    // A file that ends before its picture does raises AppError
    // kJpegCutShortMessage instead of coming out with grey rows.
    bool refuseCutShort = false;
    // The size limits above are those of the picture as stored, not as
    // scaled: a check that decodes at a fraction of the size then meets every
    // fault the full decode meets.
    bool limitStoredSize = false;
};

constexpr const char* kJpegCutShortMessage = "the file ends before the picture does";

// Decodes a JPEG file held in memory.
Bitmap decodeJpeg(std::string_view bytes, const JpegDecoding& how = {});

// Where decodeJpegRows hands the picture, a strip of rows at a time, so that
// the whole picture need never be held.
class JpegRowReceiver {
public:
    // Once the decoded size is known, before any row. May raise; the decode
    // then stops and raises the same.
    virtual void start(int width, int height) = 0;
    // The next `count` rows, top to bottom, each 3 * width bytes of blue,
    // green, red, valid only during the call.
    virtual void takeRows(const std::uint8_t* const* rows, int count) noexcept = 0;

protected:
    ~JpegRowReceiver() = default;
};

// Decodes as decodeJpeg does, with the same errors, handing the rows to
// `receiver` instead of keeping them.
void decodeJpegRows(std::string_view bytes, const JpegDecoding& how, JpegRowReceiver& receiver);

// Reads and decodes a JPEG file; file errors raise InOutError.
Bitmap readJpegFile(const std::string& path);

// The path with its extension replaced by ".bmp" (or ".bmp" added when the
// name has none): "Image001.jpg" -> "Image001.bmp".
std::string bitmapPathFor(const std::string& jpegPath);

// Converts the JPEG file `jpegPath` into a 24-bit bitmap file at
// bitmapPathFor(jpegPath), replacing any file of that name, then deletes the
// JPEG file. The JPEG is deleted only once the bitmap is complete and in
// place; when decoding or writing fails it stays, and an older bitmap of the
// same name stays untouched. Raises "JPEG error #<n>", "Cannot create file
// <bitmap path>" or InOutError.
void convertJpegToBitmap(const std::string& jpegPath);

}  // namespace ssaver
