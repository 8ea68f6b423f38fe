#pragma once
// How a show is put in place whole or not at all: it is made in a staging
// folder beside the data folder, and only then are the old show's files moved
// aside and the new ones moved in, renames on one disk. A failure on the way
// moves back what was moved, so the data folder holds the old show or the new
// one, whole.
#include "authoring/show_options.h"
#include "base/utf8_path.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ssaver {

// A new folder beside the data folder where the show is made, so that a
// picture refused halfway leaves the data folder untouched, or where the old
// show's files wait while the new ones move in; removed with whatever is left
// in it unless kept. Beside, not elsewhere: moving a file in or out is then a
// rename on the same disk. Its name ends in a random part no one can guess,
// and the folder is made new: one that exists already is never used.
class StagingFolder {
public:
    // `role` tells what it is for, such as ".making".
    StagingFolder(const std::string& dataFolder, const std::string& role);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    std::string file(const std::string& name) const { return utf8Of(path_ / pathFromUtf8(name)); }
    std::string path() const { return utf8Of(path_); }
    void keep() { kept_ = true; }

private:
    std::filesystem::path path_;
    bool kept_ = false;
};

// An empty data folder to write into, or a missing one: an existing show in it
// is replaced only with `force`, so that no slide of the old show outlives it.
// Checked before any picture is made, and again when the show is put in place.
void checkDataFolder(const ShowOptions& options);

void moveOrRefuse(const std::string& from, const std::string& to);

// Puts the staged files `names` in place of the old show in the data folder
// (made when missing): first every old show file (a show file by its name, or
// one of `oldShowFiles`) is moved aside, into `retiredFolder` or a folder
// beside the data folder that goes with them, then the new ones are moved in.
void replaceShow(const ShowOptions& options, const StagingFolder& staging, const std::vector<std::string>& names,
                 const std::vector<std::string>& oldShowFiles, const std::string& retiredFolder);

}  // namespace ssaver
