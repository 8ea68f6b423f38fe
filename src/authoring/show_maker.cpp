#include "authoring/show_maker.h"

#include "authoring/capture_time.h"
#include "authoring/dialog_files.h"
#include "authoring/refuse.h"
#include "authoring/show_files.h"

namespace ssaver {

namespace {

// The description as the dialog's text box shows it: the author's UTF-8 text
// file, its lines ended with CR LF, which the box takes for a line break.
std::string descriptionText(const std::string& path) {
    std::string text = readOrRefuse(path);
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\r' || text[i] == '\n') out += "\r\n";
        else out += text[i];
    }
    return out;
}

// Repeats the list as often as needed: with 5,10 the slides at index 0, 1 and 2 get 5, 10 and 5.
// The list must not be empty, since the remainder by a size of 0 is undefined.
int nthOf(const std::vector<int>& values, int index) {
    return values[static_cast<std::size_t>(index) % values.size()];
}

}  // namespace

MadeShow makeShow(const ShowOptions& options, const PictureProgress& progress) {
    FolderContents contents = readPictureFolder(options.pictureFolder, options.topOnly, options.dataFolder);
    if (options.strict && !contents.skipped.empty())
        refuse(contents.skipped.front().path +
               ": only JPEG (.jpg, .jpeg), PNG (.png), BMP (.bmp) and HEIF (.heic, .heif) pictures can be slides");
    if (contents.pictures.empty()) refuse(options.pictureFolder + ": no JPEG, PNG, BMP or HEIF pictures in it");
    if (options.order == SlideOrder::Taken) orderByCaptureTime(contents.pictures);
    const int pictureCount = static_cast<int>(contents.pictures.size());
    const auto checkMusicSlide = [&](int slideCount) {
        if (!options.musicFile.empty() && options.musicSlide > slideCount)
            refuse("--music-slide must be 1 to " + std::to_string(slideCount) + " for this show, not " +
                   std::to_string(options.musicSlide));
    };
    checkMusicSlide(pictureCount);

    // The dialog's files first: a mistake in them is told before the pictures are made.
    DialogFileSources dialog = options.dialogFiles;
    if (!options.descriptionFile.empty()) dialog.description = descriptionText(options.descriptionFile);
    ShowContent content;
    content.files = dialogFiles(dialog, options);
    content.previewFromFirstSlide = options.previewFromFirstSlide;
    content.oldShowFiles = dialogFileNames(options.exeName);
    content.pictures = std::move(contents.pictures);
    for (int index = 0; index < pictureCount; ++index) {
        SlideValues values;
        values.displaySeconds = nthOf(options.displaySeconds, index);
        values.style = nthOf(options.styles, index);
        values.delay = nthOf(options.delays, index);
        values.startsMusic = !options.musicFile.empty() && index + 1 == options.musicSlide;
        values.loopMusic = values.startsMusic && options.loopMusic;
        content.values.push_back(values);
    }
    content.passOverUnreadable = !options.strict;
    content.checkSlideCount = checkMusicSlide;
    MadeShow made = writeShow(options, content, progress);
    made.skipped = std::move(contents.skipped);
    return made;
}

}  // namespace ssaver
