/*
 * Opens the Windows file dialog at the folder of a given path, with that path filled in, and
 * returns the chosen file.
 */
#include "studio_win32/file_choice.h"

#include "studio_win32/wide_names.h"

#include <commdlg.h>

#include <vector>

namespace ssaver::win32 {

std::optional<std::string> chooseFile(const FileChoice& choice) {
    // Room for a long path; the chooser says when a name does not fit.
    std::vector<wchar_t> name(32768, L'\0');
    std::wstring folder;
    if (!choice.start.empty()) {
        const std::wstring start = wideNameFromUtf8(choice.start);
        const std::size_t slash = start.find_last_of(L"\\/");
        // "C:\Pics\a.jpg" gives "C:\Pics"; a bare name gives no folder, which leaves the choice to
        // the system.
        folder = slash == std::wstring::npos ? std::wstring() : start.substr(0, slash);
        // Strictly shorter than the buffer, so at least one NUL remains to end the name.
        if (start.size() < name.size()) start.copy(name.data(), start.size());
    }
    OPENFILENAMEW open{};
    open.lStructSize = sizeof open;
    open.hwndOwner = choice.owner;
    open.lpstrFilter = choice.filter;
    open.nFilterIndex = 1;
    open.lpstrFile = name.data();
    open.nMaxFile = static_cast<DWORD>(name.size());
    open.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    open.lpstrTitle = choice.title;
    // OFN_NOCHANGEDIR keeps browsing from changing the process's current directory, on which
    // relative paths depend.
    open.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&open)) return std::nullopt;
    return utf8FromWideName(name.data());
}

}  // namespace ssaver::win32
