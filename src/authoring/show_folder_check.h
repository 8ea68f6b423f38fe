#pragma once
// Reads a finished data folder as the screen saver will and says, without
// changing anything, what would go wrong or surprise the author: files the
// show needs at its start, "Data.dat" lines that stop it with an error box,
// descriptors whose lines fall back to defaults or name missing music, slides
// without a picture, pictures that do not decode, slides the sequence never
// reaches, and pictures that do not match the screen when the show does not
// stretch them. The show's own readers do the reading, so the check and the
// show agree.
#include "authoring/slide_picture.h"
#include "base/code_page.h"

#include <string>
#include <vector>

namespace ssaver {

struct FolderFinding {
    std::string file;     // the data file it concerns, e.g. "Image002.dat"
    std::string message;  // what the show will do, in the author's terms
};

// `screen` 0 x 0: picture sizes are not compared. The show's texts are read
// as written in `codePage`, that of the PCs that play it. Raises AppError when
// the folder does not exist, is not a folder or cannot be listed.
std::vector<FolderFinding> checkShowFolder(const std::string& folder, PictureSize screen = {},
                                           int codePage = kWesternCodePage);

}  // namespace ssaver
