#include "studio_win32/folder_dialog.h"

#include "base/error.h"
#include "studio_win32/wide_names.h"

#include <shlobj.h>

namespace ssaver::win32 {

namespace {

int CALLBACK selectStart(HWND dialog, UINT message, LPARAM, LPARAM start) {
    if (message == BFFM_INITIALIZED && start) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, start);
    return 0;
}

// The shell's item list, freed by the shell's allocator.
struct ItemList {
    PIDLIST_ABSOLUTE items;
    ~ItemList() {
        if (items) CoTaskMemFree(items);
    }
};

}  // namespace

std::optional<std::string> chooseFolder(const FolderChoice& choice) {
    const std::wstring prompt = wideNameFromUtf8(choice.prompt);
    std::wstring start = wideNameFromUtf8(choice.start);
    // The chooser selects a folder by its path without the final backslash.
    if (start.size() > 3 && start.back() == L'\\') start.pop_back();
    wchar_t name[MAX_PATH] = L"";
    BROWSEINFOW browse{};
    browse.hwndOwner = choice.owner;
    browse.pszDisplayName = name;
    browse.lpszTitle = prompt.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    browse.lpfn = selectStart;
    browse.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
    const ItemList chosen{SHBrowseForFolderW(&browse)};
    if (!chosen.items) return std::nullopt;
    // Long paths: the buffer SHGetPathFromIDListW takes is MAX_PATH.
    wchar_t path[MAX_PATH] = L"";
    if (!SHGetPathFromIDListW(chosen.items, path)) throw AppError("The chosen folder is not on a disk");
    return utf8FromWideName(path);
}

}  // namespace ssaver::win32
