#pragma once
// A ShowDocument written as a data folder through the maker's staging: every
// slide made from its picture as the maker makes one, every file of the show
// written beside the data folder first and only then put in place of the old
// show, so the folder holds the old show or the new one, whole. The author's
// pictures are only read. The result is read back with the screen saver's
// readers and must be the document's show.
#include "authoring/show_maker.h"
#include "studio/show_document.h"

#include <string>

namespace ssaver {

struct ShowSaving {
    std::string folder;
    bool replaceShow = false;   // an existing show in the folder may be replaced
    std::string retiredFolder;  // receives the old show's files; empty: they are deleted
};

// Raises AppError, with the data folder as it was, for a value the show
// cannot hold (named with its slide or setting), a picture that cannot be
// read, a folder that holds files when replaceShow is not set, or a failing
// write; and when the saved show reads back otherwise than the document.
struct SavedShow {
    MadeShow made;
    ShowDocument readBack;  // the folder as the readers found it after the save
};
SavedShow saveShow(const ShowDocument& document, const ShowSaving& saving, const PictureProgress& progress = {});

// Raises AppError, as saveShow would and with the maker's words, for a data
// folder whose path the players' code page cannot write: a window asks this
// of a folder before the pictures are made.
void checkDataFolderPath(const std::string& folder);

}  // namespace ssaver
