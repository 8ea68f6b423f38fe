/*
 * Builds a library's full path by plain joining, once the folder has passed the full-path check.
 */
#include "startup/system_library_path.h"

namespace ssaver {

namespace {

bool isFullPath(std::string_view path) {
    const bool drive = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':' && path[2] == '\\';
    return drive || path.starts_with("\\\\");
}

}  // namespace

std::optional<std::string> systemLibraryPathIn(std::string_view systemFolder, std::string_view fileName) {
    if (!isFullPath(systemFolder)) return std::nullopt;
    std::string path(systemFolder);
    // isFullPath has refused an empty folder, so back() is valid here; "C:\" keeps its one
    // backslash.
    if (path.back() != '\\') path += '\\';
    path += fileName;
    return path;
}

}  // namespace ssaver
