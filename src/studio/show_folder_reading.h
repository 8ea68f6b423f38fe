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

#include <string>

namespace ssaver {

// Raises AppError when the folder does not exist or cannot be listed.
ShowDocument readShowFolder(const std::string& folder);

// readShowFolder with the data-folder check's findings, and those of its own:
// music the studio plays otherwise.
ShowDocument openShowFolder(const std::string& folder);

}  // namespace ssaver
