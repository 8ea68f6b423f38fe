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
#include <cstdint>
#include <string>
#include <vector>

namespace ssaver {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// Line 2 values that are not a single effect.
constexpr int kRandomStyle = 0;
constexpr int kNoTransition = 128;  // the picture appears at once
constexpr int kHighestStyle = 127;

struct ShowOptions {
    std::string pictureFolder;
    std::string dataFolder;

    // Per slide, taken in turn and repeated when there are more slides than values.
    std::vector<int> displaySeconds{5};
    std::vector<int> styles{kRandomStyle};  // 1..127, kRandomStyle or kNoTransition
    std::vector<int> delays{20};            // milliseconds per transition step

    Rgb background{0, 0, 0};
    Rgb stripColor{0, 0, 0};
    Rgb stripTextColor{255, 255, 255};
    std::string caption;     // the caption strip's text; shown only with a launch text
    std::string launchText;  // handed to a companion program after F12
    bool fitToWindow = false;

    std::string musicFile;  // empty: no music
    int musicSlide = 1;     // the slide that starts it
    bool loopMusic = false;

    bool spanAllMonitors = false;
    Rgb coverColor{0, 0, 0};
    int soundMode = 1;  // 0 silent, 1 volume left alone, 2 the user's stored level

    std::string exeName = "ssaver.scr";  // the ini is named after it
    std::string windowsPath;             // the folder as Windows sees it; empty: derived
    std::string iniPath;                 // where to write the ini; empty: not written
    bool force = false;                  // replace the show in an existing folder
};

// Reads the command line (without the program name) into options. Raises
// AppError for an unknown option, a missing or malformed value, a value out of
// range, or a wrong number of folders.
ShowOptions parseShowArguments(const std::vector<std::string>& args);

// The options' help text.
std::string showUsage();

struct MadeShow {
    int slideCount = 0;
    std::string windowsPath;  // with its trailing backslash
    std::string iniFileName;  // e.g. "Ocean.ini"
    std::string iniText;      // "[Data]" and "Path=...", CR LF line ends
};

// Checks the options and the pictures, then writes the data folder (and the
// ini when iniPath is set).
MadeShow makeShow(const ShowOptions& options);

// The folder as a Windows program sees it, ending with "\": a POSIX path is
// taken to be seen through Wine's drive Z: ("/tmp/show" -> "Z:\tmp\show\"),
// anything else is kept with its "/" turned into "\".
std::string windowsPathFor(const std::string& folder);

// The pictures of the folder that become slides, in order: names compared
// without letter case, runs of digits by their value ("2.jpg" before "10.jpg").
// Hidden files and subfolders are passed over; any other file that is not
// .jpg, .jpeg or .bmp is refused.
std::vector<std::string> slidePictures(const std::string& pictureFolder);

}  // namespace ssaver
