/*
 * Saves an edited show into a data folder and proves the result by reading it back. saveShow first
 * refuses values a show cannot hold, then turns the document into the maker's options and content,
 * hands both to writeShow and reads the folder again. The document and the read-back show are each
 * reduced by comparable before they are compared, as paths and maker settings differ even after a
 * good save. checkDataFolderPath asks only about the folder's path and needs no slides.
 */
#include "studio/show_saving.h"

#include "authoring/dialog_files.h"
#include "authoring/players_text.h"
#include "authoring/refuse.h"
#include "authoring/show_files.h"
#include "authoring/windows_file_name.h"
#include "base/error.h"
#include "base/file.h"
#include "base/utf8_path.h"
#include "data/data_folder.h"
#include "data/link_address.h"
#include "data/slide_descriptor.h"
#include "data/slide_descriptor_layout.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"
#include "studio/dialog_content.h"
#include "studio/show_folder_reading.h"
#include "transition/effect_table.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace ssaver {

namespace {

// Stops at the first value that does not fit, so one call reports one problem. It only reads the
// document, and saveShow runs it before anything is written. The show-wide values come first, then
// the slides in order.
void checkValues(const ShowDocument& document) {
    const ShowWideValues& show = document.show;
    if (document.slides.empty()) refuse("a show needs at least one slide");
    // Each text is paired with the words that name it in the message.
    for (const auto& [what, text] :
         {std::pair<const char*, const std::string&>{"the caption", show.stripText}, {"the launch text", show.launchText},
          {"the web link", show.webLinkTarget}, {"the web link's text", show.webLinkCaption},
          {"the e-mail address", show.emailAddress}, {"the e-mail link's text", show.emailCaption},
          {"the dialog's caption", show.dialogCaption}, {"the volume label", show.volumeLabel},
          {"the OK button's text", show.okButtonText}})
        checkOneLine(what, text);
    // The dialog leaves a link it will not open as plain text: the maker's rule.
    if (!show.webLinkTarget.empty() && !linkTargetAddress(show.webLinkTarget))
        refuse("the web link '" + show.webLinkTarget + "' is a link the settings dialog will not open: " +
               kLinkTargetRule);
    // The show hides the strip without a launch text and reads no caption then.
    if (!show.stripText.empty() && show.launchText.empty()) refuse("a caption shows only with a launch text");
    if (show.soundMode < 0 || show.soundMode > 2) refuse("the sound mode must be 0, 1 or 2");
    checkScreenSaverName("the screen saver's file name", show.exeName);
    // The parts are plain ints, so both ends are tested: 255 passes, 256 and -1 are refused.
    for (const auto& [what, colour] : {std::pair<const char*, const Rgb&>{"the background colour", show.backgroundColor},
                                       {"the strip's colour", show.stripColor},
                                       {"the strip's text colour", show.stripTextColor},
                                       {"the cover colour", show.coverColor}})
        for (const int part : {colour.red, colour.green, colour.blue})
            if (part < 0 || part > 255) refuse(std::string(what) + " takes parts of 0 to 255");
    // Gathered over all slides, since one starting slide is enough to need a music file. The test
    // after the loop can only be made once every slide has been seen.
    bool musicStarts = false;
    for (std::size_t index = 0; index < document.slides.size(); ++index) {
        const Slide& slide = document.slides[index];
        const SlideValues& values = slide.values;
        // Messages count slides from 1: index 0 is named "slide 1".
        const std::string name = "slide " + std::to_string(index + 1);
        if (slide.picture.empty()) refuse(name + " has no picture");
        if (values.displaySeconds < 0 || values.displaySeconds > kMaxDisplaySeconds)
            refuse(name + ": the display time must be 0 to " + std::to_string(kMaxDisplaySeconds) + " seconds");
        // Two values outside the effect range are also allowed, one for a random effect and one
        // for no transition. With kEffectCount as the last effect, kEffectCount + 1 is refused
        // unless it is one of those two.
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

// Copies the show-wide values into the maker's options; the slides' own values travel separately
// in ShowContent. An empty document works too, which checkDataFolderPath relies on.
ShowOptions optionsFor(const ShowDocument& document, const ShowSaving& saving) {
    const ShowWideValues& show = document.show;
    ShowOptions options;
    options.dataFolder = saving.folder;
    // Without this the maker refuses a folder that already holds files.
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
    // The overload with an error code does not throw, so a folder that does not exist yet simply
    // gives an empty list.
    if (!fs::is_directory(pathFromUtf8(folder), error)) return names;
    // A folder the readers cannot make a show of raises AppError, which here means no music is
    // known and must not stop the save. Other exceptions still pass through.
    try {
        // Only the file name is kept, without its folder: "shows/a/tune.mid" would give
        // "tune.mid".
        if (const std::string music = readShowFolder(folder).show.music; !music.empty())
            names.push_back(utf8Of(pathFromUtf8(music).filename()));
    } catch (const AppError&) {
    }
    return names;
}

// The show as the readers see it: the files' own places aside.
ShowDocument comparable(ShowDocument document) {
    // The document comes in by value, so the changes below touch a copy and the caller keeps the
    // real paths.
    ShowWideValues& show = document.show;
    // The edited document names the author's files and the read-back one names those in the data
    // folder. Only whether a file is there can be compared, so each path becomes "present" or
    // stays empty.
    for (std::string* path : {&show.music, &show.authorPicture, &show.previewPicture, &show.icon})
        *path = path->empty() ? "" : "present";
    // Set alike on both sides, so how pictures were fitted never counts as a difference.
    show.fitTo = {};
    show.quality = 0;
    show.exeName.clear();  // known from the icon's name only
    // optionsFor passes no music on when no slide starts it, so the saved folder has none even if
    // the document names a file. Clearing it here keeps that from looking like a failed save.
    if (std::none_of(document.slides.begin(), document.slides.end(),
                     [](const Slide& slide) { return slide.values.startsMusic; }))
        show.music.clear();
    // A slide's picture also changes place on saving, from the author's file to a slide file. The
    // number of slides and their values still have to agree.
    for (Slide& slide : document.slides) slide.picture.clear();
    return document;
}

}  // namespace

// Builds options that carry nothing but the folder and lets the maker's own path check raise the
// error; the path it returns is not needed.
void checkDataFolderPath(const std::string& folder) { dataFolderPathForPlayers(optionsFor(ShowDocument{}, ShowSaving{folder, false, {}})); }

SavedShow saveShow(const ShowDocument& document, const ShowSaving& saving, const PictureProgress& progress) {
    checkValues(document);
    const ShowOptions options = optionsFor(document, saving);
    ShowContent content;
    // The three lists run in parallel: entry i of pictures, values and checkedDigests belongs to
    // slide i, so each pass adds one entry to each list.
    for (const Slide& slide : document.slides) {
        content.pictures.push_back({slide.picture, utf8Of(pathFromUtf8(slide.picture).parent_path())});
        content.values.push_back(slide.values);
        // A picture without an entry in document.checked gets the digest 0.
        const auto checked = document.checked.find(slide.picture);
        content.checkedDigests.push_back(checked == document.checked.end() ? 0 : checked->second);
    }
    // A picture that cannot be read ends the save. Passing over it would drop a slide the author
    // put in the show.
    content.passOverUnreadable = false;
    const ShowWideValues& show = document.show;
    content.files = dialogFiles(dialogFileSourcesOf(show), options);
    content.oldShowFiles = dialogFileNames(show.exeName);
    // Has to run before writeShow: afterwards the folder would name the new show's music and the
    // old file's name would be lost.
    for (std::string& music : musicOfShowIn(saving.folder)) content.oldShowFiles.push_back(std::move(music));
    content.retiredFolder = saving.retiredFolder;
    SavedShow saved;
    saved.made = writeShow(options, content, progress);
    saved.readBack = readShowFolder(saving.folder);
    // Reduced copies are compared, so saved.readBack keeps its real paths for the caller.
    // writeShow has finished by now, so a refusal here reports the difference and does not bring
    // the old show back.
    if (!comparable(saved.readBack).sameShow(comparable(document)))
        refuse(saving.folder + ": the saved show reads back otherwise than it was edited");
    return saved;
}

}  // namespace ssaver
