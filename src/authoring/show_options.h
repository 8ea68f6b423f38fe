#pragma once
// What a show is made of besides its pictures: the values of every slide and
// of the show as a whole, and where the show and its ini go. The command line
// fills them from its options (authoring/maker_command_line.h), the studio from
// its document; makeShow and writeShow take them.
#include "authoring/slide_picture.h"
#include "base/code_page.h"
#include "data/data_folder.h"
#include "data/slide_descriptor_layout.h"

#include <string>
#include <vector>

namespace ssaver {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

enum class SlideOrder { Name, Taken };

// The files of the settings dialog and of the preview, as the author gives
// them (authoring/dialog_files.h writes them): the texts in UTF-8, the rest the
// author's own files, which are only read.
struct DialogFileSources {
    std::string dialogCaption;  // the three of "Language.dat", written when any is not empty
    std::string volumeLabel;
    std::string okButtonText;    // "&" marks the accelerator
    std::string description;     // "Settings.txt": the text itself; empty: none
    std::string authorPicture;   // any slide picture; empty: the built-in card
    std::string previewPicture;  // any slide picture; empty: none
    std::string icon;            // an .ico file, kept as it is, or any slide picture made into one
};

struct ShowOptions {
    std::string pictureFolder;
    std::string dataFolder;
    bool topOnly = false;  // leave the picture folder's sub-folders out
    bool strict = false;   // refuse the whole show on the first file passed over
    SlideOrder order = SlideOrder::Name;

    // Per slide, taken in turn and repeated when there are more slides than values.
    std::vector<int> displaySeconds{5};
    std::vector<int> styles{kRandomStyle};  // 1..kEffectCount, kRandomStyle or kNoTransition
    std::vector<int> delays{20};            // milliseconds per transition step

    Rgb background{0, 0, 0};
    Rgb stripColor{0, 0, 0};
    Rgb stripTextColor{255, 255, 255};
    std::string caption;     // the caption strip's text; shown only with a launch text
    std::string launchText;  // handed to a companion program after F12
    bool fitToWindow = false;

    // Pictures larger than fitTo are rescaled to fit inside it and stored as
    // JPEG of this quality; 0 x 0 keeps every picture's size.
    PictureSize fitTo{0, 0};
    int quality = 90;

    std::string musicFile;  // empty: no music
    int musicSlide = 1;     // the slide that starts it
    bool loopMusic = false;

    bool spanAllMonitors = false;
    Rgb coverColor{0, 0, 0};
    int soundMode = 1;  // 0 silent, 1 volume left alone, 2 the user's stored level
    int displayMode = -1;  // 0, 1, 2 switch the display to 640x480, 800x600, 1024x768; -1 keeps it

    // The settings dialog's links: what each opens and the text it shows.
    std::string webLinkTarget;
    std::string webLinkCaption;
    std::string emailAddress;
    std::string emailCaption;
    // The dialog's texts, author's picture, preview picture and icon; the
    // description is read from descriptionFile, a UTF-8 text file.
    DialogFileSources dialogFiles;
    std::string descriptionFile;
    // Without a preview picture the preview shows slide 1, unless this is off.
    bool previewFromFirstSlide = true;

    std::string exeName = kScreenSaverFile;  // the ini is named after it
    std::string windowsPath;             // the folder as Windows sees it; empty: derived
    // The code page of the PCs that play the show: the screen saver reads the
    // folder's path from its ini in it, so the path must be one it holds.
    int codePage = kWesternCodePage;
    std::string iniPath;                 // where to write the ini; empty: not written
    bool install = false;                // write the ini into the Windows directory
    bool force = false;                  // replace the show in an existing folder
};

// One slide's descriptor lines.
struct SlideValues {
    int displaySeconds = 5;
    int style = kRandomStyle;  // 1..kEffectCount, kRandomStyle or kNoTransition
    int delay = 20;            // milliseconds per transition step
    bool startsMusic = false;  // the show's music (ShowOptions::musicFile) starts with this slide
    bool loopMusic = false;
    bool operator==(const SlideValues&) const = default;
};

}  // namespace ssaver
