/*
 * Finds a program in the folders of a PATH list. findProgramOnPath gets the entries from
 * searchableFolders, which keeps those isFullyQualifiedFolder accepts, joins each with the file
 * name through programInFolder and lets the caller's isProgram decide. This code does not touch
 * the disk itself.
 */
#include "authoring/program_search.h"

#include <cctype>

namespace ssaver {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool isFullyQualifiedFolder(const std::string& folder, PathStyle style) {
    if (style == PathStyle::posix) return !folder.empty() && folder[0] == '/';
    if (folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) && folder[1] == ':' &&
        isSeparator(folder[2]))
        return true;
    // A share needs a third character that is no separator, so two separators alone do not pass.
    return folder.size() >= 3 && isSeparator(folder[0]) && isSeparator(folder[1]) && !isSeparator(folder[2]);
}

std::vector<std::string> searchableFolders(const std::string& pathList, PathStyle style) {
    const char separator = style == PathStyle::windows ? ';' : ':';
    std::vector<std::string> folders;
    std::size_t start = 0;
    // `start` ends one past the list's length, so the last entry is read too. An empty list gives
    // one empty entry, which is dropped below.
    while (start <= pathList.size()) {
        std::size_t end = pathList.find(separator, start);
        if (end == std::string::npos) end = pathList.size();
        std::string folder = pathList.substr(start, end - start);
        start = end + 1;
        // Quotes come off before the check, as a quoted entry would otherwise not begin with a
        // drive letter. `C:\Tools;.;"D:\NSIS"` gives C:\Tools and D:\NSIS.
        if (style == PathStyle::windows && folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
            folder = folder.substr(1, folder.size() - 2);
        if (isFullyQualifiedFolder(folder, style)) folders.push_back(folder);
    }
    return folders;
}

}  // namespace ssaver

namespace ssaver {

std::string programInFolder(const std::string& folder, PathStyle style, const std::string& fileName) {
    const char separator = style == PathStyle::windows ? '\\' : '/';
    const char last = folder.empty() ? separator : folder.back();
    // On Windows a folder ending in "/" gets no second separator either.
    const bool ends = last == separator || (style == PathStyle::windows && last == '/');
    return folder + (ends ? "" : std::string(1, separator)) + fileName;
}

std::string findProgramOnPath(const std::string& pathList, PathStyle style, const std::string& fileName,
                              const std::function<bool(const std::string& path)>& isProgram) {
    for (const std::string& folder : searchableFolders(pathList, style)) {
        const std::string candidate = programInFolder(folder, style, fileName);
        // The order of the list decides: later folders are not tried once one is accepted.
        if (isProgram(candidate)) return candidate;
    }
    return "";
}

}  // namespace ssaver
