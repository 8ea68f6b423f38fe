#pragma once
// ShowDocument: a show being edited, its show-wide values and its slides in
// order, with the data folder it came from or was last saved to and what
// the data-folder check found there.
#include "authoring/show_folder_check.h"
#include "studio/checked_pictures.h"
#include "studio/show_wide_values.h"
#include "studio/slide.h"

#include <string>
#include <vector>

namespace ssaver {

struct ShowDocument {
    ShowWideValues show;
    std::vector<Slide> slides;
    std::string dataFolder;               // empty for a show never saved
    std::vector<FolderFinding> findings;  // for the window to list
    CheckedPictures checked;              // decoded already, by the scan that found them

    // The show itself: the folder, the findings and the checks are where it stands, not what it is.
    bool sameShow(const ShowDocument& other) const { return show == other.show && slides == other.slides; }
};

}  // namespace ssaver
