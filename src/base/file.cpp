/*
 * Reads whole files through File, and splits paths into folder and name by their text alone.
 */
#include "base/file.h"

namespace ssaver {

std::string readWholeFile(const std::string& path) {
    File file(path, File::Mode::ReadExisting);
    std::string data;
    char buffer[65536];
    for (;;) {
        std::size_t n = file.read(buffer, sizeof buffer);
        // A read shorter than the buffer is not the end; only 0 is.
        if (n == 0) break;
        data.append(buffer, n);
    }
    file.close();
    return data;
}

FolderAndName splitFolderAndName(const std::string& path) {
#ifdef _WIN32
    const char* const separators = "\\/:";
#else
    const char* const separators = "/";
#endif
    const std::size_t last = path.find_last_of(separators);
    if (last == std::string::npos) return {".", path};
    // For "/a.bmp" the separator is at 0, so the folder comes out empty and becomes "/";
    // "/show/a.bmp" gives "/show".
    std::string folder = path.substr(0, last);
    // A root keeps its separator: "C:" or "" alone would name something else.
    if (folder.empty() || folder.back() == ':' || path[last] == ':') folder = path.substr(0, last + 1);
    return {folder, path.substr(last + 1)};
}

}  // namespace ssaver
