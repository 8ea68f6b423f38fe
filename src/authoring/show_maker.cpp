#include "authoring/show_maker.h"

#include "authoring/capture_time.h"
#include "authoring/slide_batch.h"

#include "base/code_page.h"
#include "base/error.h"
#include "base/file.h"
#include "base/utf8_path.h"
#include "data/data_folder.h"
#include "data/data_line_reader.h"
#include "data/ini_file.h"
#include "data/integer_text.h"
#include "data/show_settings_layout.h"
#include "data/slide_descriptor.h"
#include "transition/effect_table.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace ssaver {

namespace {

// Line 1 is multiplied by 1000 into a 32-bit interval; more would wrap around.
constexpr int kMaxDisplaySeconds = 2147483;
constexpr int kMaxDelay = 65535;

[[noreturn]] void refuse(const std::string& message) { throw AppError(message); }

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int integerIn(const std::string& option, const std::string& text, int low, int high) {
    const auto value = tryTextToInteger(text);
    if (!value) refuse(option + " takes a whole number, not '" + text + "'");
    if (*value < low || *value > high)
        refuse(option + " must be " + std::to_string(low) + " to " + std::to_string(high) + ", not " + text);
    return *value;
}

std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

std::vector<int> integerList(const std::string& option, const std::string& text, int low, int high) {
    std::vector<int> values;
    for (const std::string& part : splitAtCommas(text)) values.push_back(integerIn(option, part, low, high));
    return values;
}

// "random", "none" or an effect's number.
std::vector<int> styleList(const std::string& option, const std::string& text) {
    std::vector<int> values;
    for (const std::string& part : splitAtCommas(text)) {
        if (lowered(part) == "random")
            values.push_back(kRandomStyle);
        else if (lowered(part) == "none")
            values.push_back(kNoTransition);
        else if (!tryTextToInteger(part))
            refuse(option + " takes effect numbers, \"random\" or \"none\", not '" + part + "'");
        else
            values.push_back(integerIn(option, part, 1, kEffectCount));
    }
    return values;
}

// "R,G,B" with each part 0..255, or "#RRGGBB".
Rgb colourFrom(const std::string& option, const std::string& text) {
    if (text.size() == 7 && text[0] == '#' &&
        std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        const unsigned long value = std::stoul(text.substr(1), nullptr, 16);
        return {static_cast<int>(value >> 16), static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF)};
    }
    const std::vector<std::string> parts = splitAtCommas(text);
    if (parts.size() != 3) refuse(option + " takes a colour as R,G,B or #RRGGBB, not '" + text + "'");
    return {integerIn(option, parts[0], 0, 255), integerIn(option, parts[1], 0, 255),
            integerIn(option, parts[2], 0, 255)};
}

// A text that goes on one line of a data file: a line end or a Ctrl+Z would
// cut it and shift every later line.
std::string oneLine(const std::string& option, const std::string& text) {
    if (text.find_first_of("\r\n\x1a") != std::string::npos) refuse(option + " must be a single line of text");
    return text;
}

std::string readOrRefuse(const std::string& path) {
    try {
        return readWholeFile(path);
    } catch (const AppError& error) {
        refuse(path + ": " + error.what());
    }
}

void writeFileOrRefuse(const std::string& path, const std::string& bytes) {
    try {
        File out(path, File::Mode::CreateOrReplace);
        out.write(bytes.data(), bytes.size());
        out.close();
    } catch (const AppError& error) {
        refuse(path + ": " + error.what());
    }
}

void writeLinesOrRefuse(const std::string& path, const std::vector<std::string>& lines) {
    try {
        DataLineWriter out(path);
        for (const std::string& line : lines) out.writeLine(line);
        out.close();
    } catch (const AppError& error) {
        refuse(path + ": " + error.what());
    }
}

// "Data.dat", "ImageNNN.dat", ".jpg" or ".bmp": the files a show of ours consists of.
bool isShowFileName(const std::string& name) {
    return lowered(name) == lowered(kShowSettingsFile) || parseSlideFileName(name).has_value();
}

// An empty data folder to write into: made when missing; an existing show in it
// is removed only with `force`, so that no slide of the old show outlives it.
// Checked before any picture is made, and again when the show is written.
void checkDataFolder(const ShowOptions& options) {
    const fs::path folder = pathFromUtf8(options.dataFolder);
    std::error_code error;
    if (!fs::exists(folder, error)) return;
    if (!fs::is_directory(folder, error)) refuse(options.dataFolder + " exists and is not a folder");
    if (fs::equivalent(folder, pathFromUtf8(options.pictureFolder), error))
        refuse("the data folder must not be the picture folder");
    if (!fs::is_empty(folder, error) && !options.force)
        refuse(options.dataFolder + " already holds files; add --force to replace the show in it");
}

// The data folder made when missing; an existing one checked again, as the
// pictures took their time.
void prepareDataFolder(const ShowOptions& options) {
    const fs::path folder = pathFromUtf8(options.dataFolder);
    std::error_code error;
    if (!fs::exists(folder, error)) {
        fs::create_directories(folder, error);
        if (error) refuse(options.dataFolder + ": cannot create the folder (" + error.message() + ")");
        return;
    }
    checkDataFolder(options);
}

std::vector<std::string> showSettingsLines(const ShowOptions& options) {
    namespace line = show_settings_line;
    std::vector<std::string> lines(kShowSettingsLineCount);
    const auto put = [&](int number, std::string text) { lines[static_cast<std::size_t>(number - 1)] = std::move(text); };
    const auto putColour = [&](int firstLine, const Rgb& colour) {
        put(firstLine, std::to_string(colour.red));
        put(firstLine + 1, std::to_string(colour.green));
        put(firstLine + 2, std::to_string(colour.blue));
    };
    put(line::kStripText, options.caption);
    put(line::kWebLinkTarget, options.webLinkTarget);
    put(line::kWebLinkCaption, options.webLinkCaption);
    put(line::kEmailAddress, options.emailAddress);
    put(line::kEmailCaption, options.emailCaption);
    putColour(line::kBackgroundColor, options.background);
    putColour(line::kStripColor, options.stripColor);
    putColour(line::kStripTextColor, options.stripTextColor);
    put(line::kSoundMode, std::to_string(options.soundMode));
    put(line::kFitToWindow, options.fitToWindow ? kFitToWindowText : "1");
    if (options.displayMode != -1) put(line::kDisplayMode, std::to_string(options.displayMode));
    put(line::kLaunchText, options.launchText);
    put(line::kSpanAllMonitors, options.spanAllMonitors ? kSpanAllMonitorsText : "False");
    putColour(line::kCoverColor, options.coverColor);
    return lines;
}

int nthOf(const std::vector<int>& values, int index) {
    return values[static_cast<std::size_t>(index) % values.size()];
}

// A new folder beside the data folder where the show is made, so that a
// picture refused halfway leaves the data folder untouched, or where the old
// show's files wait while the new ones move in; removed with whatever is left
// in it unless kept. Beside, not elsewhere: moving a file in or out is then a
// rename on the same disk.
class StagingFolder {
public:
    StagingFolder(const std::string& dataFolder, const std::string& role) {
        const fs::path data = fs::absolute(pathFromUtf8(dataFolder)).lexically_normal();
        const fs::path parent = (data.has_filename() ? data : data.parent_path()).parent_path();
        std::string stem = ".";
        stem += utf8Of((data.has_filename() ? data : data.parent_path()).filename());
        stem += role;
        std::error_code error;
        fs::create_directories(parent, error);
        for (int n = 0;; ++n) {
            path_ = parent / pathFromUtf8(n == 0 ? stem : stem + std::to_string(n));
            if (fs::create_directory(path_, error)) return;
            if (error) refuse(utf8Of(path_) + ": cannot create the folder (" + error.message() + ")");
        }
    }
    ~StagingFolder() {
        std::error_code ignored;
        if (!kept_) fs::remove_all(path_, ignored);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    std::string file(const std::string& name) const { return utf8Of(path_ / pathFromUtf8(name)); }
    std::string path() const { return utf8Of(path_); }
    void keep() { kept_ = true; }

private:
    fs::path path_;
    bool kept_ = false;
};

void moveOrRefuse(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::rename(pathFromUtf8(from), pathFromUtf8(to), error);
    if (error) refuse(to + ": cannot move the file in (" + error.message() + ")");
}

bool nameIn(const std::string& name, const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return lowered(n) == lowered(name); });
}

// Puts the staged files `names` in place of the old show in the data folder:
// first every old show file is moved aside (into `retiredFolder`, or a folder
// beside the data folder that goes with them), then the new ones are moved in.
// Renames on one disk, so nothing is copied; a failure moves back what was
// moved and the data folder is as it was.
void replaceShow(const ShowOptions& options, const StagingFolder& staging, const std::vector<std::string>& names,
                 const std::vector<std::string>& oldShowFiles, const std::string& retiredFolder) {
    const fs::path folder = pathFromUtf8(options.dataFolder);
    std::error_code error;
    const bool madeFolder = !fs::exists(folder, error);
    prepareDataFolder(options);
    StagingFolder aside(options.dataFolder, ".replaced");
    const auto asideFile = [&](const std::string& name) {
        return retiredFolder.empty() ? aside.file(name) : utf8Of(pathFromUtf8(retiredFolder) / pathFromUtf8(name));
    };
    std::vector<std::string> movedAside, movedIn;
    try {
        std::vector<std::string> old;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            const std::string name = utf8Of(entry.path().filename());
            if (entry.is_regular_file(error) && (isShowFileName(name) || nameIn(name, oldShowFiles))) old.push_back(name);
        }
        if (error) refuse(options.dataFolder + ": cannot read the folder (" + error.message() + ")");
        for (const std::string& name : old) {
            moveOrRefuse(utf8Of(folder / pathFromUtf8(name)), asideFile(name));
            movedAside.push_back(name);
        }
        for (const std::string& name : names) {
            moveOrRefuse(staging.file(name), utf8Of(folder / pathFromUtf8(name)));
            movedIn.push_back(name);
        }
    } catch (const AppError& error) {
        std::error_code ignored, failed;
        for (const std::string& name : movedIn)
            fs::rename(folder / pathFromUtf8(name), pathFromUtf8(staging.file(name)), ignored);
        bool restored = true;
        for (const std::string& name : movedAside) {
            fs::rename(pathFromUtf8(asideFile(name)), folder / pathFromUtf8(name), failed);
            restored = restored && !failed;
        }
        if (madeFolder) fs::remove(folder, ignored);
        if (restored) throw;
        // Never delete an old show's file that could not go back.
        if (retiredFolder.empty()) aside.keep();
        refuse(std::string(error.what()) + "; the old show's files that could not be put back are in " +
               (retiredFolder.empty() ? aside.path() : retiredFolder));
    }
}

}  // namespace

ShowOptions parseShowArguments(const std::vector<std::string>& args) {
    ShowOptions options;
    std::vector<std::string> folders;
    bool musicSlideGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.empty() || arg[0] != '-') {
            folders.push_back(arg);
            continue;
        }
        std::string name = arg;
        std::string value;
        const std::size_t equals = arg.find('=');
        const bool inlineValue = arg.compare(0, 2, "--") == 0 && equals != std::string::npos;
        if (inlineValue) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        auto take = [&]() -> std::string {
            if (inlineValue) return value;
            if (i + 1 >= args.size()) refuse(name + " needs a value");
            return args[++i];
        };
        auto flag = [&]() {
            if (inlineValue) refuse(name + " takes no value");
            return true;
        };
        if (name == "--seconds")
            options.displaySeconds = integerList(name, take(), 0, kMaxDisplaySeconds);
        else if (name == "--style")
            options.styles = styleList(name, take());
        else if (name == "--delay")
            options.delays = integerList(name, take(), 0, kMaxDelay);
        else if (name == "--background")
            options.background = colourFrom(name, take());
        else if (name == "--strip-colour" || name == "--strip-color")
            options.stripColor = colourFrom(name, take());
        else if (name == "--strip-text-colour" || name == "--strip-text-color")
            options.stripTextColor = colourFrom(name, take());
        else if (name == "--caption")
            options.caption = oneLine(name, take());
        else if (name == "--launch")
            options.launchText = oneLine(name, take());
        else if (name == "--fit")
            options.fitToWindow = flag();
        else if (name == "--fit-to")
            options.fitTo = sizeFrom(name, take());
        else if (name == "--quality")
            options.quality = integerIn(name, take(), 1, 100);
        else if (name == "--music")
            options.musicFile = take();
        else if (name == "--music-slide") {
            options.musicSlide = integerIn(name, take(), 1, 9999);
            musicSlideGiven = true;
        } else if (name == "--loop")
            options.loopMusic = flag();
        else if (name == "--span")
            options.spanAllMonitors = flag();
        else if (name == "--cover-colour" || name == "--cover-color")
            options.coverColor = colourFrom(name, take());
        else if (name == "--sound")
            options.soundMode = integerIn(name, take(), 0, 2);
        else if (name == "--exe")
            options.exeName = take();
        else if (name == "--windows-path")
            options.windowsPath = take();
        else if (name == "--code-page") {
            options.codePage = integerIn(name, take(), 1, 65535);
            if (!isKnownCodePage(options.codePage))
                refuse("--code-page " + std::to_string(options.codePage) + " is not an 8-bit code page this system knows");
        }
        else if (name == "--ini")
            options.iniPath = take();
        else if (name == "--force")
            options.force = flag();
        else if (name == "--top-only")
            options.topOnly = flag();
        else if (name == "--strict")
            options.strict = flag();
        else if (name == "--order") {
            const std::string order = lowered(take());
            if (order != "name" && order != "taken") refuse("--order takes \"name\" or \"taken\", not '" + order + "'");
            options.order = order == "taken" ? SlideOrder::Taken : SlideOrder::Name;
        }
        else if (name == "--install")
            options.install = flag();
        else
            refuse("unknown option " + name);
    }
    if (folders.size() != 2) refuse("give two folders: the pictures and the data folder to make");
    options.pictureFolder = folders[0];
    options.dataFolder = folders[1];
    if (options.musicFile.empty() && (options.loopMusic || musicSlideGiven))
        refuse("--loop and --music-slide need --music");
    // The show hides the strip without a launch text; a launch text alone is
    // fine: F12 still hands it on.
    if (!options.caption.empty() && options.launchText.empty())
        refuse("a --caption shows only with a --launch text");
    if (options.install && !options.iniPath.empty()) refuse("give --install or --ini, not both");
    if (options.exeName.size() <= 4 || options.exeName.find_first_of("\\/:") != std::string::npos)
        refuse("--exe takes the screen saver's file name with its extension, such as Ocean.scr");
    return options;
}

std::string showUsage() {
    return "Usage: ssaver-make [options] PICTURE_FOLDER DATA_FOLDER\n"
           "\n"
           "       ssaver-make --check [--screen WxH] DATA_FOLDER\n"
           "\n"
           "Makes a screen saver data folder from the JPEG (.jpg, .jpeg), PNG, BMP and HEIF\n"
           "(.heic, .heif) pictures of PICTURE_FOLDER and its sub-folders, taken in name\n"
           "order (2.jpg before 10.jpg), a folder's own pictures before its sub-folders'.\n"
           "Photos are turned upright by their camera's orientation tag; PNG pictures are\n"
           "stored as bitmaps, HEIF photos as JPEG. Videos and other files are passed over,\n"
           "and so are pictures that cannot be read; the summary names them. Exit code 0:\n"
           "made, 1: no show made, 2: a bad command line.\n"
           "\n"
           "Pictures:\n"
           "  --top-only             leave the sub-folders out\n"
           "  --order name|taken     slide order: by name (default), or by when each photo was\n"
           "                         taken (its EXIF time, else the file's time), so photos\n"
           "                         from several cameras follow the day\n"
           "  --strict               refuse the show at the first file passed over\n"
           "  --fit-to WxH           rescale larger pictures to fit inside WxH (such as\n"
           "                         1920x1080) and store them as JPEG; smaller ones stay\n"
           "  --quality Q            JPEG quality of the rescaled pictures and of HEIF photos\n"
           "                         (1-100); default 90\n"
           "\n"
           "Per slide (a comma-separated list is used in turn and repeated):\n"
           "  --seconds N[,N...]     seconds each slide stays after its transition (0-2147483,\n"
           "                         0: until the show ends); default 5\n"
           "  --style S[,S...]       transition: an effect number 1-127, \"random\" or \"none\";\n"
           "                         default random (see --list-styles)\n"
           "  --delay MS[,MS...]     pause per transition step in milliseconds (0-65535);\n"
           "                         default 20\n"
           "Show:\n"
           "  --background COLOUR    behind the pictures; default 0,0,0\n"
           "  --caption TEXT         caption strip text (needs --launch)\n"
           "  --launch TEXT          text handed to a companion program after F12\n"
           "  --strip-colour COLOUR  caption strip; default 0,0,0\n"
           "  --strip-text-colour COLOUR  caption text; default 255,255,255\n"
           "  --fit                  the show stretches each picture to the screen\n"
           "  --music FILE           music, copied into the data folder\n"
           "  --music-slide N        the slide that starts it; default 1\n"
           "  --loop                 repeat the music\n"
           "  --sound MODE           0 silent, 1 volume left alone (default), 2 the user's level\n"
           "  --span                 one window over all monitors\n"
           "  --cover-colour COLOUR  the other monitors' colour when not spanning; default 0,0,0\n"
           "Installing:\n"
           "  --exe NAME             the screen saver's file name; default ssaver.scr\n"
           "  --windows-path PATH    where the data folder will be on Windows; default: this\n"
           "                         folder as Wine sees it (Z:\\...)\n"
           "  --code-page N          the code page of the PCs that play the show (1251 Cyrillic,\n"
           "                         932 Japanese...), in which the ini holds that path and\n"
           "                         the data folder its texts; default 1252 (Western European)\n"
           "  --ini FILE             write the ini there (else it is printed)\n"
           "  --install              write the ini into the Windows directory (Windows only;\n"
           "                         needs the rights to write there)\n"
           "  --force                replace the show in an existing data folder\n"
           "  --list-styles          print the transition effects and stop\n"
           "\n"
           "COLOUR is R,G,B (0-255 each) or #RRGGBB.\n"
           "\n"
           "--check reads DATA_FOLDER as the screen saver would and reports what would go\n"
           "wrong or surprise, changing nothing; --screen WxH also reports pictures of\n"
           "another size when the show does not stretch them. Exit code 0: clean,\n"
           "1: findings, 2: the folder cannot be read.\n";
}

std::string windowsPathFor(const std::string& folder) {
    std::string path = folder;
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    std::replace(path.begin(), path.end(), '/', '\\');
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

PictureSize sizeFrom(const std::string& option, const std::string& text) {
    const std::size_t x = lowered(text).find('x');
    if (x == std::string::npos) refuse(option + " takes a size as WxH, such as 1920x1080, not '" + text + "'");
    return {integerIn(option, text.substr(0, x), 1, 65535), integerIn(option, text.substr(x + 1), 1, 65535)};
}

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

    ShowContent content;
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

MadeShow writeShow(const ShowOptions& options, const ShowContent& content, const PictureProgress& progress) {
    std::string musicName;
    std::string musicBytes;
    if (!options.musicFile.empty()) {
        musicBytes = readOrRefuse(options.musicFile);
        musicName = utf8Of(pathFromUtf8(options.musicFile).filename());
        if (isShowFileName(musicName)) refuse(options.musicFile + ": a music file may not be named like a show file");
    }

    MadeShow made;
    made.windowsPath = windowsPathFor(options.windowsPath.empty()
                                          ? utf8Of(fs::absolute(pathFromUtf8(options.dataFolder)).lexically_normal())
                                          : options.windowsPath);
    // The screen saver reads its ini and its data files as 8-bit text in its
    // PC's code page; every text of ours is UTF-8.
    const auto forPlayers = [&](const std::string& text, const std::string& what) {
        const std::optional<std::string> written = inCodePage(text, options.codePage);
        if (!written)
            refuse(what + " cannot be written in code page " + std::to_string(options.codePage) +
                   ", in which the screen saver reads it on the PCs that play the show; give --code-page with "
                   "theirs (such as 1251 for Cyrillic), or a text it holds");
        return *written;
    };
    const std::string iniPath = forPlayers(made.windowsPath, "the data folder's Windows path " + made.windowsPath);
    if (iniPath.size() > kIniMaxText) refuse("the data folder's Windows path is longer than the ini keeps");
    made.iniFileName = iniFileNameFor(exeBaseNameFromModulePath(options.exeName));
    made.iniText = std::string("[") + kIniSection + "]\r\n" + kIniKeyPath + "=" + iniPath + "\r\n";
    std::vector<std::string> settings = showSettingsLines(options);
    for (std::size_t line = 0; line < settings.size(); ++line)
        settings[line] = forPlayers(settings[line], std::string(kShowSettingsFile) + " line " +
                                                        std::to_string(line + 1) + " '" + settings[line] + "'");
    // The music keeps its name, which its slide's descriptor holds.
    const std::string musicLine = forPlayers(musicName, "the music's name " + musicName);

    PictureOptions pictureOptions;
    pictureOptions.fitWidth = options.fitTo.width;
    pictureOptions.fitHeight = options.fitTo.height;
    pictureOptions.quality = options.quality;
    pictureOptions.background = packColor(options.background.red, options.background.green, options.background.blue);

    checkDataFolder(options);
    StagingFolder staging(options.dataFolder, ".making");
    // Staged under the picture's number: which slide it becomes is known only
    // once the pictures before it are made or passed over.
    const auto stagedFile = [&](int index, const char* extension) {
        return staging.file("picture" + std::to_string(index) + extension);
    };
    std::vector<std::string> pictures;
    for (const FolderPicture& picture : content.pictures) pictures.push_back(picture.path);
    const int pictureCount = static_cast<int>(pictures.size());
    std::vector<std::pair<std::string, std::string>> slideFiles;  // staged, final name
    makeSlidesInOrder(
        pictures, pictureOptions, stagedFile,
        [&](int index) {
            if (progress) progress(index, pictureCount, pictures[static_cast<std::size_t>(index)]);
        },
        [&](int index, const SlideOutcome& outcome) {
            const FolderPicture& picture = content.pictures[static_cast<std::size_t>(index)];
            if (!outcome.made) {
                if (!content.passOverUnreadable) refuse(picture.path + ": " + outcome.reason);
                made.unreadable.push_back({picture.path, outcome.reason});
                return;
            }
            const std::string number = slideNumberText(static_cast<int>(slideFiles.size()) + 1);
            slideFiles.emplace_back(stagedFile(index, outcome.extension), slideFileName(number, outcome.extension));
            made.dataBytes += outcome.bytes;
            auto folder = std::find_if(made.slidesPerFolder.begin(), made.slidesPerFolder.end(),
                                       [&](const FolderSlideCount& seen) { return seen.folder == picture.folder; });
            if (folder == made.slidesPerFolder.end())
                folder = made.slidesPerFolder.insert(folder, {picture.folder, 0});
            ++folder->slides;
        });
    if (progress) progress(pictureCount, pictureCount, "");
    const int slideCount = static_cast<int>(slideFiles.size());
    made.slideCount = slideCount;
    if (slideCount == 0 && !made.unreadable.empty())
        refuse(options.pictureFolder + ": none of its pictures could be read (" + made.unreadable.front().path + ": " +
               made.unreadable.front().reason + ")");
    if (slideCount == 0) refuse("a show needs at least one slide");
    if (content.checkSlideCount) content.checkSlideCount(slideCount);

    // Every file of the new show is made in the staging folder under its own name.
    std::vector<std::string> names;
    const auto staged = [&](const std::string& name) {
        for (const std::string& taken : names)
            if (lowered(taken) == lowered(name)) refuse(name + ": the show holds two files of this name");
        names.push_back(name);
        return staging.file(name);
    };
    writeLinesOrRefuse(staged(kShowSettingsFile), settings);
    for (const std::string& line : settings) made.dataBytes += line.size() + 2;
    for (int index = 0; index < slideCount; ++index) {
        const std::string number = slideNumberText(index + 1);
        const auto& [stagedPath, slideFile] = slideFiles[static_cast<std::size_t>(index)];
        moveOrRefuse(stagedPath, staged(slideFile));
        made.slideFiles.push_back(slideFile);
        const SlideValues& values = content.values.at(static_cast<std::size_t>(index));
        const bool music = !musicName.empty() && values.startsMusic;
        const std::vector<std::string> lines{std::to_string(values.displaySeconds),
                                             std::to_string(values.style),
                                             std::to_string(values.delay),
                                             music ? musicLine : "",
                                             music ? (values.loopMusic ? "TRUE" : "FALSE") : ""};
        writeLinesOrRefuse(staged(slideFileName(number, ".dat")), lines);
        for (const std::string& line : lines) made.dataBytes += line.size() + 2;
    }
    if (!musicName.empty()) {
        writeFileOrRefuse(staged(musicName), musicBytes);
        made.dataBytes += musicBytes.size();
    }
    for (const ShowFile& file : content.files) {
        writeFileOrRefuse(staged(file.name), file.bytes);
        made.dataBytes += file.bytes.size();
    }

    std::vector<std::string> oldShowFiles = names;
    oldShowFiles.insert(oldShowFiles.end(), content.oldShowFiles.begin(), content.oldShowFiles.end());
    replaceShow(options, staging, names, oldShowFiles, content.retiredFolder);
    if (!options.iniPath.empty()) writeFileOrRefuse(options.iniPath, made.iniText);
    return made;
}

}  // namespace ssaver
