#pragma once
// Makes a show's data folder from a folder of pictures: "Data.dat" with its 51
// lines, one "ImageNNN.dat" descriptor per picture, the pictures copied under
// their slide names, the music file copied in, and the ini text that points the
// screen saver at the folder. The authoring helper ssaver-make is a command line
// over this; the tests call it directly.
//
// Every refusal is an AppError whose message says what is wrong and with which
// file or option. Nothing is written until every picture has been read and
// decoded, and an existing data folder is only replaced when asked to.
//
// A picture folder is taken as a phone or a camera leaves it: sub-folders are
// walked, and files that are no pictures and pictures that cannot be read are
// passed over and reported, unless `strict` asks for the first to refuse.
#include "authoring/picture_folder.h"
#include "authoring/slide_picture.h"
#include "base/code_page.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ssaver {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

// Line 2 values that are not a single effect.
constexpr int kRandomStyle = 0;
constexpr int kNoTransition = 128;  // the picture appears at once

enum class SlideOrder { Name, Taken };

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

    std::string exeName = "ssaver.scr";  // the ini is named after it
    std::string windowsPath;             // the folder as Windows sees it; empty: derived
    // The code page of the PCs that play the show: the screen saver reads the
    // folder's path from its ini in it, so the path must be one it holds.
    int codePage = kWesternCodePage;
    std::string iniPath;                 // where to write the ini; empty: not written
    bool install = false;                // write the ini into the Windows directory
    bool force = false;                  // replace the show in an existing folder
};

// Reads the command line (without the program name) into options. Raises
// AppError for an unknown option, a missing or malformed value, a value out of
// range, or a wrong number of folders.
ShowOptions parseShowArguments(const std::vector<std::string>& args);

// The options' help text.
std::string showUsage();

struct UnreadablePicture {
    std::string path;
    std::string reason;
};

struct FolderSlideCount {
    std::string folder;  // relative to the picture folder; "." for itself
    int slides = 0;
};

struct MadeShow {
    int slideCount = 0;
    std::vector<FolderSlideCount> slidesPerFolder;  // each folder once, in the order of its first slide
    std::vector<SkippedFile> skipped;               // files that are no pictures
    std::vector<UnreadablePicture> unreadable;      // pictures passed over, with the reason
    std::string windowsPath;  // with its trailing backslash, UTF-8
    std::string iniFileName;  // e.g. "Ocean.ini"
    std::string iniText;      // "[Data]" and "Path=...", CR LF line ends, in the options' code page
    std::uint64_t dataBytes = 0;  // the show's files together
    std::vector<std::string> slideFiles;  // each slide's picture file in the data folder, in slide order
};

// Told before each picture is made into a slide, in slide order: how many
// are done, of how many, and the picture's file.
using PictureProgress = std::function<void(int done, int total, const std::string& picture)>;

// Checks the options and makes every picture into a slide in a folder of its
// own beside the data folder, then writes the data folder (and the ini when
// iniPath is set) and moves the slides in. A refusal leaves the data folder
// as it was.
MadeShow makeShow(const ShowOptions& options, const PictureProgress& progress = {});

// One slide's descriptor lines.
struct SlideValues {
    int displaySeconds = 5;
    int style = kRandomStyle;  // 1..kEffectCount, kRandomStyle or kNoTransition
    int delay = 20;            // milliseconds per transition step
    bool startsMusic = false;  // the show's music (ShowOptions::musicFile) starts with this slide
    bool loopMusic = false;
    bool operator==(const SlideValues&) const = default;
};

// A file of the data folder besides the slides, "Data.dat" and the music,
// such as the settings dialog's texts.
struct ShowFile {
    std::string name;
    std::string bytes;
};

// What writeShow makes of the options' show-wide values.
struct ShowContent {
    std::vector<FolderPicture> pictures;  // in slide order
    std::vector<SlideValues> values;      // the n-th slide made takes values[n]
    bool passOverUnreadable = true;       // else the first picture that cannot be read refuses the show
    std::vector<ShowFile> files;
    // Files an old show in the data folder may hold besides its slides and
    // "Data.dat" (its music, the dialog's files): replaced or removed with it.
    std::vector<std::string> oldShowFiles;
    // An existing folder on the data folder's disk that receives the old show's
    // files, for a caller that still refers to them; empty: they are deleted.
    std::string retiredFolder;
    // Told the number of slides made, before anything is written; may refuse.
    std::function<void(int slideCount)> checkSlideCount;
};

// Makes the pictures into slides in a folder of its own beside the data
// folder, writes every file of the show there too, and only then puts the
// whole show in place of the old one: the old show's files are moved aside,
// the new ones moved in, and a failure on the way puts the old files back.
// So the data folder holds either the old show or the new one, whole. Then the
// ini is written when iniPath is set.
MadeShow writeShow(const ShowOptions& options, const ShowContent& content, const PictureProgress& progress = {});

// "WxH" with both at least 1, as --fit-to and --screen take it.
PictureSize sizeFrom(const std::string& option, const std::string& text);

// The folder as a Windows program sees it, ending with "\": a POSIX path is
// taken to be seen through Wine's drive Z: ("/tmp/show" -> "Z:\tmp\show\"),
// anything else is kept with its "/" turned into "\".
std::string windowsPathFor(const std::string& folder);

}  // namespace ssaver
