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

#include <functional>
#include <string>
#include <vector>

namespace ssaver {

struct FolderFinding {
    std::string file;     // the data file it concerns, e.g. "Image002.dat"
    std::string message;  // what the show will do, in the author's terms
};

// Told before each slide is checked: slides done, and how many the sequence has.
using FolderCheckProgress = std::function<void(int done, int total)>;

// `screen` 0 x 0: picture sizes are not compared. The show's texts are read
// as written in `codePage`, that of the PCs that play it. A JPEG picture is
// decoded as checkShowJpeg decodes it. `cancelled` is asked before each slide
// and, once it says true, the check stops there with what it found so far.
// Raises AppError when the folder does not exist, is not a folder or cannot
// be listed.
std::vector<FolderFinding> checkShowFolder(const std::string& folder, PictureSize screen = {},
                                           int codePage = kWesternCodePage,
                                           const FolderCheckProgress& progress = {},
                                           const std::function<bool()>& cancelled = {});

}  // namespace ssaver
