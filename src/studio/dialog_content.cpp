/*
 * Builds the settings dialog's content from the show's values as their stored form gives them in a
 * code page. The texts and the description are converted separately, so an AppError in one makes
 * only that one fall back to the show's own values.
 */
#include "studio/dialog_content.h"

#include "authoring/dialog_files.h"
#include "base/error.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"

namespace ssaver {

namespace {

std::string forPlayers(const std::string& text, int codePage) {
    std::optional<std::string> written = inCodePage(text, codePage);
    return written ? *written : text;
}

}  // namespace

DialogFileSources dialogFileSourcesOf(const ShowWideValues& show) {
    // Matched to the members of DialogFileSources by position, so the two orders must agree.
    return {show.dialogCaption, show.volumeLabel,    show.okButtonText, show.description,
            show.authorPicture, show.previewPicture, show.icon};
}

SettingsDialogContent settingsDialogContentOf(const ShowWideValues& show, int codePage) {
    const DialogFileSources sources = dialogFileSourcesOf(show);
    SettingsDialogContent content;
    try {
        // No stored texts and no error leaves content.texts at its default; only a failure fills
        // it from show.
        if (const std::optional<StoredDialogTexts> texts = storedDialogTexts(sources, codePage))
            content.texts = SettingsDialogContent::Texts{texts->caption, texts->volumeLabel, texts->okButtonText};
    } catch (const AppError&) {
        content.texts = SettingsDialogContent::Texts{show.dialogCaption, show.volumeLabel, show.okButtonText};
    }
    content.showSettings = SettingsDialogContent::ShowSettings{
        forPlayers(show.webLinkTarget, codePage), forPlayers(show.webLinkCaption, codePage),
        forPlayers(show.emailAddress, codePage), forPlayers(show.emailCaption, codePage), show.soundMode};
    try {
        content.description = storedDescription(sources, codePage);
    } catch (const AppError&) {
        content.description = show.description;
    }
    return content;
}

// Decodes the bytes storedAuthorPicture returns, not the file at path, so the picture includes
// whatever that step changed. Errors go to the caller.
Bitmap authorPictureAsStored(const std::string& path, int quality) {
    const SlidePicture stored = storedAuthorPicture(path, quality);
    return std::string(stored.extension) == ".bmp" ? decodeBmp(stored.bytes) : decodeJpeg(stored.bytes);
}

}  // namespace ssaver
