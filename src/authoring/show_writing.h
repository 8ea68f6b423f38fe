#pragma once
// Writes a show's data folder from pictures and values given one by one: the
// room every maker of a show goes through, the command line's makeShow and the
// studio alike. The pictures become slides in a staging folder beside the data
// folder, every file of the show is written there, and only then is the whole
// show put in place of the old one (authoring/show_staging.h).
#include "authoring/picture_folder.h"
#include "authoring/show_options.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ssaver {

struct UnreadablePicture {
    std::string path;
    std::string reason;
};

struct FolderSlideCount {
    std::string folder;  // relative to the picture folder; "." for itself
    int slides = 0;
};

struct MadeShow {
    int slideCount = 0;
    std::vector<FolderSlideCount> slidesPerFolder;  // each folder once, in the order of its first slide
    std::vector<SkippedFile> skipped;               // files that are no pictures
    std::vector<UnreadablePicture> unreadable;      // pictures passed over, with the reason
    std::string windowsPath;  // with its trailing backslash, UTF-8
    std::string iniFileName;  // e.g. "Ocean.ini"
    std::string iniText;      // "[Data]" and "Path=...", CR LF line ends, in the options' code page
    std::uint64_t dataBytes = 0;  // the show's files together
    std::vector<std::string> slideFiles;  // each slide's picture file in the data folder, in slide order
};

// Told before each picture is made into a slide, in slide order: how many
// are done, of how many, and the picture's file.
using PictureProgress = std::function<void(int done, int total, const std::string& picture)>;

// A file of the data folder besides the slides, "Data.dat" and the music,
// such as the settings dialog's texts.
struct ShowFile {
    std::string name;
    std::string bytes;
};

// What writeShow makes of the options' show-wide values.
struct ShowContent {
    std::vector<FolderPicture> pictures;  // in slide order
    std::vector<SlideValues> values;      // the n-th slide made takes values[n]
    bool passOverUnreadable = true;       // else the first picture that cannot be read refuses the show
    std::vector<std::uint64_t> checkedDigests;  // per picture, 0 for none: see makeSlidesInOrder
    std::vector<ShowFile> files;
    // "Preview.bmp" made from slide 1 as made, unless `files` holds one.
    bool previewFromFirstSlide = false;
    // Files an old show in the data folder may hold besides its slides and
    // "Data.dat" (its music, the dialog's files): replaced or removed with it.
    std::vector<std::string> oldShowFiles;
    // An existing folder on the data folder's disk that receives the old show's
    // files, for a caller that still refers to them; empty: they are deleted.
    std::string retiredFolder;
    // Told the number of slides made, before anything is written; may refuse.
    std::function<void(int slideCount)> checkSlideCount;
};

// Makes the pictures into slides in a folder of its own beside the data
// folder, writes every file of the show there too, and only then puts the
// whole show in place of the old one: the old show's files are moved aside,
// the new ones moved in, and a failure on the way puts the old files back.
// So the data folder holds either the old show or the new one, whole. Then the
// ini is written when iniPath is set.
MadeShow writeShow(const ShowOptions& options, const ShowContent& content, const PictureProgress& progress = {});

// The folder as a Windows program sees it, ending with "\": a POSIX path is
// taken to be seen through Wine's drive Z: ("/tmp/show" -> "Z:\tmp\show\"),
// anything else is kept with its "/" turned into "\".
std::string windowsPathFor(const std::string& folder);

}  // namespace ssaver
