#pragma once
// The system's folder chooser (SHBrowseForFolderW), which every Windows the
// screen saver runs on has, starting at a folder of the caller's choice.
#include <windows.h>

#include <optional>
#include <string>

namespace ssaver::win32 {

struct FolderChoice {
    HWND owner = nullptr;
    std::string prompt;
    std::string start;  // the folder selected when it opens; empty: the system's choice
};

// The chosen folder as UTF-8, whatever its name, or nothing when the person
// cancelled. Raises AppError for a folder the system cannot name, or one
// outside the file system.
std::optional<std::string> chooseFolder(const FolderChoice& choice);

}  // namespace ssaver::win32
