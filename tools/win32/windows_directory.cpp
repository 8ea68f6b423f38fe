/*
 * Asks Windows for its directory, turning a failed or oversized answer into an empty string.
 */
#include "windows_directory.h"

#include <windows.h>

namespace ssaver {

std::string windowsDirectory() {
    char path[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return "";
    return std::string(path, length);
}

}  // namespace ssaver
