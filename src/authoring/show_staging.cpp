#include "authoring/show_staging.h"

#include "authoring/refuse.h"
#include "authoring/show_files.h"
#include "authoring/text_case.h"

#include <algorithm>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace ssaver {

namespace {

// 64 bits from the system's random source, as 16 hexadecimal digits.
std::string unguessablePart() {
    std::random_device source;
    const std::uint64_t value = (static_cast<std::uint64_t>(source()) << 32) ^ source();
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int shift = 60; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
    return text;
}

bool nameIn(const std::string& name, const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return lowered(n) == lowered(name); });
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

}  // namespace

StagingFolder::StagingFolder(const std::string& dataFolder, const std::string& role) {
    const fs::path data = fs::absolute(pathFromUtf8(dataFolder)).lexically_normal();
    const fs::path parent = (data.has_filename() ? data : data.parent_path()).parent_path();
    std::string stem = ".";
    stem += utf8Of((data.has_filename() ? data : data.parent_path()).filename());
    stem += role;
    std::error_code error;
    fs::create_directories(parent, error);
    // A name taken already, by chance or by someone who planted it, is passed over.
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = parent / pathFromUtf8(stem + "." + unguessablePart());
        if (fs::create_directory(path_, error)) return;
        if (error) refuse(utf8Of(path_) + ": cannot create the folder (" + error.message() + ")");
    }
    refuse(utf8Of(parent) + ": cannot create a new folder in it");
}

StagingFolder::~StagingFolder() {
    std::error_code ignored;
    if (!kept_) fs::remove_all(path_, ignored);
}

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


void moveOrRefuse(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::rename(pathFromUtf8(from), pathFromUtf8(to), error);
    if (error) refuse(to + ": cannot move the file in (" + error.message() + ")");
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

}  // namespace ssaver
