#pragma once
// Where the authoring helper may look for a program it runs (NSIS's makensis):
// the folders of a PATH list that name themselves fully. An empty entry, "."
// or any relative one stands for the current folder or one under it, where a
// show's author may have unpacked anything, so those are passed over.
#include <functional>
#include <string>
#include <vector>

namespace ssaver {

enum class PathStyle {
    windows,  // ';' between entries, which may be quoted; "C:\..." or "\\server\..."
    posix,    // ':' between entries; "/..."
};

// A drive's root or a share on Windows, the root on POSIX: never the current
// folder, nor one named from it or from the current drive ("C:folder", "\folder").
bool isFullyQualifiedFolder(const std::string& folder, PathStyle style);

// The fully qualified folders of `pathList`, in order.
std::vector<std::string> searchableFolders(const std::string& pathList, PathStyle style);

}  // namespace ssaver

namespace ssaver {

// `fileName` in `folder`, with one separator between them.
std::string programInFolder(const std::string& folder, PathStyle style, const std::string& fileName);

// The first `fileName` in the searchable folders of `pathList` that
// `isProgram` accepts (a file that may be run), as a full path; "" when none.
std::string findProgramOnPath(const std::string& pathList, PathStyle style, const std::string& fileName,
                              const std::function<bool(const std::string& path)>& isProgram);

}  // namespace ssaver
