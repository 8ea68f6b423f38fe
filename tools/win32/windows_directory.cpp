#include "windows_directory.h"

#include "wide_text.h"

#include <windows.h>

namespace ssaver {

// UTF-8, as the tools hold every path.
std::string windowsDirectory() {
    wchar_t path[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return "";
    return utf8FromWide(std::wstring_view(path, length));
}

}  // namespace ssaver
