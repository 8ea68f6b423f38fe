#pragma once
// Makes the files of a data folder that the settings dialog and the preview
// read besides "Data.dat" (named in data/dialog_file_names.h). The command
// line's makeShow and the studio's save write them here alike.
#include "authoring/show_options.h"
#include "authoring/show_writing.h"
#include "authoring/slide_picture.h"
#include "data/dialog_file_names.h"
#include "imaging/bitmap.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ssaver {

// The monitor picture of the display properties, which the preview fills,
// and the dialog's picture area, to which it stretches the author's picture.
constexpr PictureSize kPreviewWindowSize{152, 112};
constexpr PictureSize kAuthorPictureSize{320, 240};

// The dialog is 327 pixels wide: in its 8-point font its caption holds about
// fifty characters, the volume label and the button about twelve, so a text
// longer than this is cut off on every Windows.
constexpr std::size_t kMaxDialogTextLength = 64;
// The description goes into a multi-line text box; the one of Windows 95/98
// takes no more than about 32 KB of text.
constexpr std::size_t kMaxDescriptionBytes = 32767;
// The dialog decodes its picture whole each time it opens, only to show it at
// 320x240; an icon is a few hundred KB in the sizes Windows uses.
constexpr std::uint64_t kMaxAuthorPicturePixels = 1600 * 1200;
constexpr std::uintmax_t kMaxIconBytes = 1 << 20;

// Every file dialogFiles may write for a screen saver of that name: an old
// show's are replaced or removed with it.
std::vector<std::string> dialogFileNames(const std::string& exeName);

// The files for `sources`, named and made for the screen saver options.exeName
// on PCs of options.codePage: the texts in that code page, the author's
// picture fitted inside 320x240, the preview picture fitted to the preview
// window on the show's background colour, and the icon, from an .ico file
// (checked, kept as it is) or from a picture, in every kIconSizes size.
// Refuses, naming the text or file, a text that is not a single line, too
// long or not in the code page, and a file that cannot be read or made.
std::vector<ShowFile> dialogFiles(const DialogFileSources& sources, const ShowOptions& options);

// What dialogFiles stores of the dialog's texts, description and picture, by
// which the studio's copy of the dialog shows what the save will write. Each
// refuses as dialogFiles does.
// The three texts of "Language.dat" in the code page; nothing (and no file)
// when none is given.
struct StoredDialogTexts {
    std::string caption, volumeLabel, okButtonText;
};
std::optional<StoredDialogTexts> storedDialogTexts(const DialogFileSources& sources, int codePage);
// "Settings.txt" in the code page; nothing (and no file) without a description.
std::optional<std::string> storedDescription(const DialogFileSources& sources, int codePage);
// The author's picture fitted inside kAuthorPictureSize, a JPEG of `quality`
// when it is made anew.
SlidePicture storedAuthorPicture(const std::string& path, int quality);

// "Preview.bmp" for a picture: fitted inside the preview window, enlarged or
// shrunk, centred on `background`.
std::string previewPictureFrom(const Bitmap& picture, const Rgb& background);

}  // namespace ssaver
