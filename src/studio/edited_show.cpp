#include "studio/edited_show.h"

#include "base/error.h"
#include "base/utf8_path.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace ssaver {

namespace {

bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code error;
    return !a.empty() && fs::equivalent(pathFromUtf8(a), pathFromUtf8(b), error);
}

// A new folder beside `folder`, on its disk, for the old show's files, under
// a name no one can guess: nothing prepared in its place is ever used.
std::string newFolderBeside(const std::string& folder) {
    const fs::path data = fs::absolute(pathFromUtf8(folder)).lexically_normal();
    const fs::path named = data.has_filename() ? data : data.parent_path();
    std::random_device random;
    std::error_code error;
    for (;;) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".kept-%08x%08x", random(), random());
        std::string name = ".";
        name += utf8Of(named.filename());
        name += suffix;
        const fs::path path = named.parent_path() / pathFromUtf8(name);
        if (fs::create_directory(path, error)) return utf8Of(path);
        if (error) throw AppError(utf8Of(path) + ": cannot create the folder (" + error.message() + ")");
    }
}

}  // namespace

EditedShow::EditedShow(ShowDocument document) : document_(std::move(document)) {}

EditedShow::~EditedShow() {
    for (const std::string& folder : keptFolders_) {
        std::error_code ignored;
        fs::remove_all(pathFromUtf8(folder), ignored);
    }
}

MadeShow EditedShow::save(const PictureProgress& progress) {
    if (document_.dataFolder.empty()) throw AppError("the show has no data folder yet: save it as a new one");
    return saveTo(document_.dataFolder, true, progress);
}

MadeShow EditedShow::saveAs(const std::string& folder, bool replaceShow, const PictureProgress& progress) {
    return saveTo(folder, replaceShow, progress);
}

MadeShow EditedShow::saveTo(const std::string& folder, bool replaceShow, const PictureProgress& progress) {
    // Only the show's own folder holds files the history refers to.
    const bool ownFolder = sameFolder(document_.dataFolder, folder);
    ShowSaving saving{folder, replaceShow, ownFolder ? newFolderBeside(folder) : std::string()};
    SavedShow saved;
    try {
        saved = saveShow(document_, saving, progress);
    } catch (...) {
        // Left only empty: an old file that could not go back stays in it, as the error says.
        std::error_code ignored;
        if (!saving.retiredFolder.empty()) fs::remove(pathFromUtf8(saving.retiredFolder), ignored);
        throw;
    }
    const auto moved = [&](const std::string& path) {
        std::error_code error;
        const fs::path kept = pathFromUtf8(saving.retiredFolder) / pathFromUtf8(path).filename();
        return ownFolder && sameFolder(utf8Of(pathFromUtf8(path).parent_path()), folder) && fs::exists(kept, error)
                   ? utf8Of(kept)
                   : path;
    };
    if (ownFolder) {
        keptFolders_.push_back(saving.retiredFolder);
        stack_.picturesMoved(moved);
    }
    // The document now refers to the saved files, as an open of the folder would.
    for (std::size_t i = 0; i < document_.slides.size(); ++i)
        document_.slides[i].picture = saved.readBack.slides[i].picture;
    ShowWideValues& show = document_.show;
    show.music = saved.readBack.show.music.empty() ? moved(show.music) : saved.readBack.show.music;
    show.authorPicture = saved.readBack.show.authorPicture;
    show.previewPicture = saved.readBack.show.previewPicture;
    show.icon = saved.readBack.show.icon;
    document_.dataFolder = folder;
    document_.findings.clear();
    stack_.setClean();
    return saved.made;
}

}  // namespace ssaver
