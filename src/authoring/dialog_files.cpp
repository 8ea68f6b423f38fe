/*
 * Turns the sources given for the settings dialog and the preview into named byte strings in
 * memory; nothing is written to disk here. dialogFiles takes the sources one after another, passes
 * over those left empty and has the others converted or refused. Texts are converted to the code
 * page first and measured afterwards. Pictures go through the slide code, and the preview and a
 * picture-made icon are then resampled from its decoded result.
 */
#include "authoring/dialog_files.h"

#include "authoring/icon_file.h"
#include "authoring/refuse.h"
#include "authoring/show_files.h"
#include "authoring/text_case.h"
#include "base/code_page.h"
#include "base/error.h"
#include "base/file.h"
#include "base/utf8_path.h"
#include "data/data_folder.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"
#include "imaging/resample.h"

#include <algorithm>

namespace ssaver {

namespace {

// A picture as the maker takes a slide's: upright, HEIF and PNG read.
Bitmap pictureOf(const std::string& what, const std::string& path) {
    // The kind check, the reading and the decoding all lie in the try, so an AppError from any of
    // them comes out with the picture's role and path in front.
    try {
        const PictureKind kind = pictureKindOf(path);
        if (kind == PictureKind::Other) refuse("not a JPEG, PNG, BMP or HEIF picture");
        const SlidePicture picture = makeSlidePicture(readWholeFile(path), kind, PictureOptions{});
        // The slide step hands back encoded bytes, and its extension says which of the two
        // decoders fits them.
        return picture.extension == std::string(".bmp") ? decodeBmp(picture.bytes) : decodeJpeg(picture.bytes);
    } catch (const AppError& error) {
        refuse(what + " " + path + ": " + error.what());
    }
}

// A text of the dialog in the players' code page.
std::string dialogText(const std::string& what, const std::string& text, int codePage) {
    // A line break inside a text would shift the lines after it in the three-line file.
    checkOneLine(what, text);
    const std::optional<std::string> written = inCodePage(text, codePage);
    if (!written)
        refuse(what + " '" + text + "' cannot be written in code page " + std::to_string(codePage) +
               ", in which the settings dialog reads it");
    // Counted in bytes of the code page, not of the UTF-8 input: an e with an acute accent is two
    // bytes in UTF-8 but one in code page 1252. A text of exactly 64 bytes passes.
    if (written->size() > kMaxDialogTextLength)
        refuse(what + " is longer than the dialog shows (" + std::to_string(kMaxDialogTextLength) + " characters)");
    return *written;
}

std::string iconFile(const std::string& path) {
    if (lowered(utf8Of(pathFromUtf8(path).extension())) != ".ico") return iconFromPicture(pictureOf("the icon", path));
    const std::string bytes = readOrRefuse(path);
    if (bytes.size() > kMaxIconBytes)
        refuse("the icon " + path + " is larger than " + std::to_string(kMaxIconBytes >> 10) + " KB");
    try {
        // Called for its exceptions alone: the entries are dropped and the file's bytes go out
        // unchanged.
        readIconDirectory(bytes);
    } catch (const AppError& error) {
        refuse("the icon " + path + ": " + error.what());
    }
    return bytes;
}

}  // namespace

// Both names of the author's picture are listed although one run makes at most one of them, so
// that a picture left by an earlier save in the other format is covered.
std::vector<std::string> dialogFileNames(const std::string& exeName) {
    return {kLanguageFile, kDescriptionFile, kAuthorBitmapFile, kAuthorJpegFile, kPreviewPictureFile,
            iconFileFor(exeName)};
}

// The picture must not be empty, as its sides are divisors here. For 1600x1200, 1600 * 112 =
// 179200 is less than 1200 * 152 = 182400, so the height decides: the picture becomes 149x112,
// with one background column on the left and two on the right.
std::string previewPictureFrom(const Bitmap& picture, const Rgb& background) {
    const PictureSize window = kPreviewWindowSize;
    // The larger of the two reductions, so that the whole picture shows.
    const bool widthDecides =
        static_cast<long long>(picture.width()) * window.height >= static_cast<long long>(picture.height()) * window.width;
    // Adding half the divisor rounds to the nearest pixel, and the lower bound of 1 keeps a thin
    // strip visible: a 3000x5 picture would otherwise get a height of 0.
    const auto scaled = [](int length, int to, int from) {
        return std::max(1, static_cast<int>((static_cast<long long>(length) * to + from / 2) / from));
    };
    const PictureSize fitted = widthDecides
                                   ? PictureSize{window.width, scaled(picture.height(), window.width, picture.width())}
                                   : PictureSize{scaled(picture.width(), window.height, picture.height()), window.height};
    Bitmap resized(fitted.width, fitted.height);
    const BitmapView source{const_cast<std::uint8_t*>(picture.data()), picture.width(), picture.height(),
                            picture.stride()};
    resampleBSpline(source, resized.view());
    Bitmap out(window.width, window.height);
    const int left = (window.width - fitted.width) / 2, top = (window.height - fitted.height) / 2;
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) {
            std::uint8_t* p = out.row(y) + 3 * x;
            if (x >= left && x < left + fitted.width && y >= top && y < top + fitted.height) {
                std::copy_n(resized.row(y - top) + 3 * (x - left), 3, p);
            } else {
                p[0] = static_cast<std::uint8_t>(background.blue);
                p[1] = static_cast<std::uint8_t>(background.green);
                p[2] = static_cast<std::uint8_t>(background.red);
            }
        }
    return encodeBmp(out);
}

std::optional<StoredDialogTexts> storedDialogTexts(const DialogFileSources& sources, int codePage) {
    // One text given is enough to store all three, so that each keeps its own line in the file.
    if (sources.dialogCaption.empty() && sources.volumeLabel.empty() && sources.okButtonText.empty())
        return std::nullopt;
    // Braces evaluate in order, so the caption is refused first when several texts are wrong.
    return StoredDialogTexts{dialogText("the dialog's caption", sources.dialogCaption, codePage),
                             dialogText("the volume label", sources.volumeLabel, codePage),
                             dialogText("the OK button's text", sources.okButtonText, codePage)};
}

std::optional<std::string> storedDescription(const DialogFileSources& sources, int codePage) {
    if (sources.description.empty()) return std::nullopt;
    // No single-line check here, since the text box takes several lines.
    const std::optional<std::string> text = inCodePage(sources.description, codePage);
    if (!text)
        refuse("the description cannot be written in code page " + std::to_string(codePage) +
               ", in which the settings dialog reads it (or is no UTF-8 text)");
    if (text->size() > kMaxDescriptionBytes)
        refuse("the description is longer than the dialog's text box holds (" + std::to_string(kMaxDescriptionBytes) +
               " bytes)");
    return text;
}

SlidePicture storedAuthorPicture(const std::string& path, int quality) {
    try {
        const PictureKind kind = pictureKindOf(path);
        if (kind == PictureKind::Other) refuse("not a JPEG, PNG, BMP or HEIF picture");
        PictureOptions fitting;
        fitting.fitWidth = kAuthorPictureSize.width;
        fitting.fitHeight = kAuthorPictureSize.height;
        fitting.quality = quality;
        return makeSlidePicture(readWholeFile(path), kind, fitting);
    } catch (const AppError& error) {
        refuse("the author's picture " + path + ": " + error.what());
    }
}

// A refusal in any step leaves by exception, so the caller gets the full list or nothing.
std::vector<ShowFile> dialogFiles(const DialogFileSources& sources, const ShowOptions& options) {
    std::vector<ShowFile> files;
    if (const std::optional<StoredDialogTexts> texts = storedDialogTexts(sources, options.codePage))
        files.push_back({kLanguageFile, texts->caption + "\r\n" + texts->volumeLabel + "\r\n" + texts->okButtonText + "\r\n"});
    if (std::optional<std::string> text = storedDescription(sources, options.codePage))
        files.push_back({kDescriptionFile, std::move(*text)});
    if (!sources.authorPicture.empty()) {
        SlidePicture picture = storedAuthorPicture(sources.authorPicture, options.quality);
        // The name follows the format of the bytes made, not the extension of the source file.
        files.push_back({picture.extension == std::string(".bmp") ? kAuthorBitmapFile : kAuthorJpegFile,
                         std::move(picture.bytes)});
    }
    if (!sources.previewPicture.empty())
        files.push_back({kPreviewPictureFile,
                         previewPictureFrom(pictureOf("the preview picture", sources.previewPicture), options.background)});
    if (!sources.icon.empty()) files.push_back({iconFileFor(options.exeName), iconFile(sources.icon)});
    return files;
}

}  // namespace ssaver
