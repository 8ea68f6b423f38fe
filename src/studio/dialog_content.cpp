#include "studio/dialog_content.h"

#include "authoring/refuse.h"
#include "authoring/slide_picture.h"
#include "base/file.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"

namespace ssaver {

namespace {

// A text the code page cannot hold is refused by the save; until then the
// copy shows it as it is.
std::string forPlayers(const std::string& text, int codePage) {
    std::optional<std::string> written = inCodePage(text, codePage);
    return written ? *written : text;
}

}  // namespace

SettingsDialogContent settingsDialogContentOf(const ShowWideValues& show, int codePage) {
    SettingsDialogContent content;
    if (!show.dialogCaption.empty() || !show.volumeLabel.empty() || !show.okButtonText.empty())
        content.texts = SettingsDialogContent::Texts{forPlayers(show.dialogCaption, codePage),
                                                     forPlayers(show.volumeLabel, codePage),
                                                     forPlayers(show.okButtonText, codePage)};
    content.showSettings = SettingsDialogContent::ShowSettings{
        forPlayers(show.webLinkTarget, codePage), forPlayers(show.webLinkCaption, codePage),
        forPlayers(show.emailAddress, codePage), forPlayers(show.emailCaption, codePage), show.soundMode};
    if (!show.description.empty()) content.description = forPlayers(show.description, codePage);
    return content;
}

Bitmap authorPictureAsStored(const std::string& path) {
    const PictureKind kind = pictureKindOf(path);
    if (kind == PictureKind::Other) refuse(path + ": not a JPEG, PNG, BMP or HEIF picture");
    const SlidePicture made = makeSlidePicture(readWholeFile(path), kind, PictureOptions{});
    return std::string(made.extension) == ".bmp" ? decodeBmp(made.bytes) : decodeJpeg(made.bytes);
}

}  // namespace ssaver
