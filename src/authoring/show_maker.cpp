#include "authoring/show_maker.h"

#include "authoring/capture_time.h"
#include "authoring/text_case.h"
#include "authoring/slide_batch.h"

#include "base/error.h"
#include "base/file.h"
#include "data/data_folder.h"
#include "data/data_line_reader.h"
#include "data/ini_file.h"
#include "data/integer_text.h"
#include "data/show_settings_layout.h"
#include "data/slide_descriptor.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace ssaver {

namespace {

[[noreturn]] void refuse(const std::string& message) { throw AppError(message); }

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
    const fs::path folder(options.dataFolder);
    std::error_code error;
    if (!fs::exists(folder, error)) return;
    if (!fs::is_directory(folder, error)) refuse(options.dataFolder + " exists and is not a folder");
    if (fs::equivalent(folder, options.pictureFolder, error))
        refuse("the data folder must not be the picture folder");
    if (!fs::is_empty(folder, error) && !options.force)
        refuse(options.dataFolder + " already holds files; add --force to replace the show in it");
}

// The data folder made when missing; an existing one checked again, as the
// pictures took their time.
void prepareDataFolder(const ShowOptions& options) {
    const fs::path folder(options.dataFolder);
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
        const fs::path data = fs::absolute(dataFolder).lexically_normal();
        const fs::path parent = (data.has_filename() ? data : data.parent_path()).parent_path();
        std::string stem = ".";
        stem += (data.has_filename() ? data : data.parent_path()).filename().string();
        stem += role;
        std::error_code error;
        fs::create_directories(parent, error);
        for (int n = 0;; ++n) {
            path_ = parent / (n == 0 ? stem : stem + std::to_string(n));
            if (fs::create_directory(path_, error)) return;
            if (error) refuse(path_.string() + ": cannot create the folder (" + error.message() + ")");
        }
    }
    ~StagingFolder() {
        std::error_code ignored;
        if (!kept_) fs::remove_all(path_, ignored);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string path() const { return path_.string(); }
    void keep() { kept_ = true; }

private:
    fs::path path_;
    bool kept_ = false;
};

void moveOrRefuse(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::rename(from, to, error);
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
    const fs::path folder(options.dataFolder);
    std::error_code error;
    const bool madeFolder = !fs::exists(folder, error);
    prepareDataFolder(options);
    StagingFolder aside(options.dataFolder, ".replaced");
    const auto asideFile = [&](const std::string& name) {
        return retiredFolder.empty() ? aside.file(name) : (fs::path(retiredFolder) / name).string();
    };
    std::vector<std::string> movedAside, movedIn;
    try {
        std::vector<std::string> old;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file(error) && (isShowFileName(name) || nameIn(name, oldShowFiles))) old.push_back(name);
        }
        if (error) refuse(options.dataFolder + ": cannot read the folder (" + error.message() + ")");
        for (const std::string& name : old) {
            moveOrRefuse((folder / name).string(), asideFile(name));
            movedAside.push_back(name);
        }
        for (const std::string& name : names) {
            moveOrRefuse(staging.file(name), (folder / name).string());
            movedIn.push_back(name);
        }
    } catch (const AppError& error) {
        std::error_code ignored, failed;
        for (const std::string& name : movedIn) fs::rename(folder / name, staging.file(name), ignored);
        bool restored = true;
        for (const std::string& name : movedAside) {
            fs::rename(asideFile(name), folder / name, failed);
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

std::string windowsPathFor(const std::string& folder) {
    std::string path = folder;
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    std::replace(path.begin(), path.end(), '/', '\\');
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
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
        musicName = fs::path(options.musicFile).filename().string();
        if (isShowFileName(musicName)) refuse(options.musicFile + ": a music file may not be named like a show file");
    }

    MadeShow made;
    made.windowsPath = windowsPathFor(options.windowsPath.empty()
                                          ? fs::absolute(options.dataFolder).lexically_normal().string()
                                          : options.windowsPath);
    if (made.windowsPath.size() > kIniMaxText) refuse("the data folder's Windows path is longer than the ini keeps");
    made.iniFileName = iniFileNameFor(exeBaseNameFromModulePath(options.exeName));
    made.iniText = std::string("[") + kIniSection + "]\r\n" + kIniKeyPath + "=" + made.windowsPath + "\r\n";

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
    const std::vector<std::string> settings = showSettingsLines(options);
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
                                             music ? musicName : "",
                                             music ? (values.loopMusic ? kLoopMusicText : kPlayOnceText) : ""};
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
