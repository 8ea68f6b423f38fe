#pragma once
// The system's file chooser for one existing file, by wide-character calls,
// so a file named in any language can be chosen; the name comes back as
// UTF-8, as the show's model holds paths.
#include <windows.h>

#include <optional>
#include <string>

namespace ssaver::win32 {

struct FileChoice {
    HWND owner = nullptr;
    const wchar_t* title = nullptr;
    // Pairs of a description and its patterns, each ended by a NUL, the whole by another.
    const wchar_t* filter = nullptr;
    std::string start;  // a file or folder to start at; empty: the system's choice
};

// Nothing when the person cancels.
std::optional<std::string> chooseFile(const FileChoice& choice);

}  // namespace ssaver::win32
