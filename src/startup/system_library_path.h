#pragma once
// Where a system library is loaded from: the system folder, named in full. A
// bare name would send the loader through its search order, whose first stop
// is the program's own folder and whose later ones follow PATH and the current
// folder, any of which another user may have filled.
#include <optional>
#include <string>
#include <string_view>

namespace ssaver {

// `systemFolder` (as GetSystemDirectory reports it) followed by `fileName`, with
// one "\" between them; nothing when the folder is unknown (empty) or is not a
// full path (a drive and "\", or "\\" for a network folder), so the caller
// loads nothing.
std::optional<std::string> systemLibraryPathIn(std::string_view systemFolder, std::string_view fileName);

}  // namespace ssaver
