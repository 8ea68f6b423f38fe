#pragma once
// What a folder of pictures holds, as a phone or a camera leaves it: the
// pictures that can become slides, walked through its sub-folders, and every
// other file passed over and sorted by what it is, so the author hears what
// was left out and why.
#include <cstdint>
#include <string>
#include <vector>

namespace ssaver {

enum class SkippedKind { Video, Sidecar, SystemFile, Other };

struct SkippedFile {
    std::string path;
    SkippedKind kind;
};

struct FolderPicture {
    std::string path;
    std::string folder;  // the sub-folder it is in, relative; "." for the top folder
};

struct FolderContents {
    std::vector<FolderPicture> pictures;  // names compared as naturalLess does, folder by folder
    std::vector<SkippedFile> skipped;     // in the same order
};

// Walks `pictureFolder`: a folder's own files first, then its sub-folders,
// each in name order, depth first; only the top folder with `topOnly`.
// Hidden sub-folders (".thumbnails") and `excludedFolder` (the data folder,
// when it is made inside the picture folder) are not entered. Raises
// AppError when the folder is missing or cannot be read.
FolderContents readPictureFolder(const std::string& pictureFolder, bool topOnly,
                                 const std::string& excludedFolder = {});

// What a file that is not a picture is, by its name.
SkippedKind skippedKindOf(const std::string& fileName);

// "skipped 14 videos, 3 other files"; empty when nothing was skipped.
std::string skippedSummary(const std::vector<SkippedFile>& skipped);

// Two names in the order a person expects: letters without case, runs of
// digits by their value ("2.jpg" before "10.jpg").
bool naturalLess(const std::string& a, const std::string& b);

}  // namespace ssaver
