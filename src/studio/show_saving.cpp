#include "studio/show_saving.h"

#include "authoring/refuse.h"
#include "authoring/show_files.h"
#include "base/error.h"
#include "base/file.h"
#include "data/data_folder.h"
#include "data/slide_descriptor.h"
#include "data/slide_descriptor_layout.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"
#include "studio/dialog_files.h"
#include "studio/show_folder_reading.h"
#include "transition/effect_table.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace ssaver {

namespace {

// A text of a positional file: a line end or a Ctrl+Z would shift every later line.
void checkOneLine(const std::string& what, const std::string& text) {
    if (text.find_first_of("\r\n\x1a") != std::string::npos) refuse(what + " must be a single line of text");
}

void checkValues(const ShowDocument& document) {
    const ShowWideValues& show = document.show;
    if (document.slides.empty()) refuse("a show needs at least one slide");
    for (const auto& [what, text] :
         {std::pair<const char*, const std::string&>{"the caption", show.stripText}, {"the launch text", show.launchText},
          {"the web link", show.webLinkTarget}, {"the web link's text", show.webLinkCaption},
          {"the e-mail address", show.emailAddress}, {"the e-mail link's text", show.emailCaption},
          {"the dialog's caption", show.dialogCaption}, {"the volume label", show.volumeLabel},
          {"the OK button's text", show.okButtonText}})
        checkOneLine(what, text);
    // The show hides the strip without a launch text and reads no caption then.
    if (!show.stripText.empty() && show.launchText.empty()) refuse("a caption shows only with a launch text");
    if (show.soundMode < 0 || show.soundMode > 2) refuse("the sound mode must be 0, 1 or 2");
    for (const auto& [what, colour] : {std::pair<const char*, const Rgb&>{"the background colour", show.backgroundColor},
                                       {"the strip's colour", show.stripColor},
                                       {"the strip's text colour", show.stripTextColor},
                                       {"the cover colour", show.coverColor}})
        for (const int part : {colour.red, colour.green, colour.blue})
            if (part < 0 || part > 255) refuse(std::string(what) + " takes parts of 0 to 255");
    bool musicStarts = false;
    for (std::size_t index = 0; index < document.slides.size(); ++index) {
        const Slide& slide = document.slides[index];
        const SlideValues& values = slide.values;
        const std::string name = "slide " + std::to_string(index + 1);
        if (slide.picture.empty()) refuse(name + " has no picture");
        if (values.displaySeconds < 0 || values.displaySeconds > kMaxDisplaySeconds)
            refuse(name + ": the display time must be 0 to " + std::to_string(kMaxDisplaySeconds) + " seconds");
        if (!(values.style >= 1 && values.style <= kEffectCount) && values.style != kRandomStyle &&
            values.style != kNoTransition)
            refuse(name + ": the transition must be an effect 1 to " + std::to_string(kEffectCount) +
                   ", random or none");
        if (values.delay < 0 || values.delay > kMaxTransitionDelay)
            refuse(name + ": the speed must be 0 to " + std::to_string(kMaxTransitionDelay) + " ms a step");
        if (values.loopMusic && !values.startsMusic) refuse(name + " loops music it does not start");
        musicStarts = musicStarts || values.startsMusic;
    }
    if (musicStarts && show.music.empty()) refuse("a slide starts the music, but the show has none");
}

// A picture made as the maker makes slides, refused with the maker's reason.
SlidePicture pictureFile(const std::string& what, const std::string& path) {
    try {
        const PictureKind kind = pictureKindOf(path);
        if (kind == PictureKind::Other) refuse("not a JPEG, PNG, BMP or HEIF picture");
        return makeSlidePicture(readWholeFile(path), kind, PictureOptions{});
    } catch (const AppError& error) {
        refuse(what + " " + path + ": " + error.what());
    }
}

std::vector<ShowFile> dialogFiles(const ShowWideValues& show) {
    std::vector<ShowFile> files;
    if (!show.dialogCaption.empty() || !show.volumeLabel.empty() || !show.okButtonText.empty())
        files.push_back({kLanguageFile, show.dialogCaption + "\r\n" + show.volumeLabel + "\r\n" + show.okButtonText + "\r\n"});
    if (!show.description.empty()) files.push_back({kDescriptionFile, show.description});
    if (!show.authorPicture.empty()) {
        SlidePicture picture = pictureFile("the author's picture", show.authorPicture);
        files.push_back({picture.extension == std::string(".bmp") ? kAuthorBitmapFile : kAuthorJpegFile,
                         std::move(picture.bytes)});
    }
    if (!show.previewPicture.empty()) {
        SlidePicture picture = pictureFile("the preview picture", show.previewPicture);
        // The preview draws a bitmap file only.
        if (picture.extension != std::string(".bmp")) picture.bytes = encodeBmp(decodeJpeg(picture.bytes));
        files.push_back({kPreviewPictureFile, std::move(picture.bytes)});
    }
    if (!show.icon.empty()) files.push_back({iconFileFor(show.exeName), readOrRefuse(show.icon)});
    return files;
}

ShowOptions optionsFor(const ShowDocument& document, const ShowSaving& saving) {
    const ShowWideValues& show = document.show;
    ShowOptions options;
    options.dataFolder = saving.folder;
    options.force = saving.replaceShow;
    options.background = show.backgroundColor;
    options.stripColor = show.stripColor;
    options.stripTextColor = show.stripTextColor;
    options.coverColor = show.coverColor;
    options.caption = show.stripText;
    options.launchText = show.launchText;
    options.fitToWindow = show.fitToWindow;
    options.displayMode = show.displayMode;
    options.spanAllMonitors = show.spanAllMonitors;
    options.soundMode = show.soundMode;
    // Music no slide starts would lie in the folder unplayed.
    for (const Slide& slide : document.slides)
        if (slide.values.startsMusic) options.musicFile = show.music;
    options.webLinkTarget = show.webLinkTarget;
    options.webLinkCaption = show.webLinkCaption;
    options.emailAddress = show.emailAddress;
    options.emailCaption = show.emailCaption;
    options.exeName = show.exeName;
    options.fitTo = show.fitTo;
    options.quality = show.quality;
    return options;
}

// The music files the folder's present show starts, which go with it.
std::vector<std::string> musicOfShowIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return names;
    try {
        if (const std::string music = readShowFolder(folder).show.music; !music.empty())
            names.push_back(fs::path(music).filename().string());
    } catch (const AppError&) {
    }
    return names;
}

// The show as the readers see it: the files' own places aside.
ShowDocument comparable(ShowDocument document) {
    ShowWideValues& show = document.show;
    for (std::string* path : {&show.music, &show.authorPicture, &show.previewPicture, &show.icon})
        *path = path->empty() ? "" : "present";
    show.fitTo = {};
    show.quality = 0;
    show.exeName.clear();  // known from the icon's name only
    if (std::none_of(document.slides.begin(), document.slides.end(),
                     [](const Slide& slide) { return slide.values.startsMusic; }))
        show.music.clear();
    for (Slide& slide : document.slides) slide.picture.clear();
    return document;
}

}  // namespace

SavedShow saveShow(const ShowDocument& document, const ShowSaving& saving, const PictureProgress& progress) {
    checkValues(document);
    const ShowOptions options = optionsFor(document, saving);
    ShowContent content;
    for (const Slide& slide : document.slides) {
        content.pictures.push_back({slide.picture, fs::path(slide.picture).parent_path().string()});
        content.values.push_back(slide.values);
        const auto checked = document.checked.find(slide.picture);
        content.checkedDigests.push_back(checked == document.checked.end() ? 0 : checked->second);
    }
    content.passOverUnreadable = false;
    content.files = dialogFiles(document.show);
    content.oldShowFiles = {kLanguageFile, kDescriptionFile, kAuthorBitmapFile, kAuthorJpegFile, kPreviewPictureFile,
                            iconFileFor(document.show.exeName)};
    for (std::string& music : musicOfShowIn(saving.folder)) content.oldShowFiles.push_back(std::move(music));
    content.retiredFolder = saving.retiredFolder;
    SavedShow saved;
    saved.made = writeShow(options, content, progress);
    saved.readBack = readShowFolder(saving.folder);
    if (!comparable(saved.readBack).sameShow(comparable(document)))
        refuse(saving.folder + ": the saved show reads back otherwise than it was edited");
    return saved;
}

}  // namespace ssaver
