#pragma once
// An existing data folder made into a ShowDocument with the screen saver's
// own readers: "Data.dat" through the show's loader (and lines 4 to 7 as the
// settings dialog reads them), each slide's descriptor through the show's
// descriptor reader, up to the first missing one as the show's sequence
// ends. Values the readers cannot give (a line that stops the loader, a
// slide without a picture) keep the document's defaults; the data-folder
// check, when asked for, says what the show will make of them. Nothing is
// written.
#include "studio/show_document.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ssaver {

// Raises AppError when the folder does not exist or cannot be listed.
ShowDocument readShowFolder(const std::string& folder);

// readShowFolder with the data-folder check's findings, and those of its own:
// music the studio plays otherwise.
ShowDocument openShowFolder(const std::string& folder);

// openShowFolder in its two parts, for a window that lists the slides while
// the check's slower part, which decodes every picture, goes on. The first is
// quick: the document as the readers give it, with the findings of its own.
ShowDocument readOpenedShowFolder(const std::string& folder);
// The second: the check of the folder `read` came from, told and asked as
// checkShowFolder is. Gives openShowFolder's findings, the check's before
// those of the reading, or nothing once cancelled.
std::optional<std::vector<FolderFinding>> checkOpenedShowFolder(const ShowDocument& read,
                                                                const FolderCheckProgress& progress = {},
                                                                const std::function<bool()>& cancelled = {});

}  // namespace ssaver
