#include "studio_win32/picture_files_dialog.h"

#include "studio_win32/wide_names.h"

#include <commdlg.h>

namespace ssaver::win32 {

std::vector<std::string> choosePictureFiles(HWND owner, const std::string& start) {
    // Many long names: the chooser fails rather than cut them, so room for plenty.
    std::wstring names(64 * 1024, L'\0');
    const std::wstring folder = wideNameFromUtf8(start);
    static constexpr wchar_t kFilter[] =
        L"Pictures (*.jpg, *.jpeg, *.png, *.bmp, *.heic, *.heif)\0*.jpg;*.jpeg;*.png;*.bmp;*.heic;*.heif\0"
        L"All files\0*.*\0";
    OPENFILENAMEW open{};
    open.lStructSize = sizeof open;
    open.hwndOwner = owner;
    open.lpstrFilter = kFilter;
    open.lpstrFile = names.data();
    open.nMaxFile = static_cast<DWORD>(names.size());
    open.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    open.lpstrTitle = L"Add pictures";
    open.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&open)) return {};
    // One picture: its path. Several: the folder, then each name, each ended by a nul.
    std::vector<std::wstring> parts;
    for (const wchar_t* part = names.c_str(); *part; part += wcslen(part) + 1) parts.emplace_back(part);
    std::vector<std::string> pictures;
    if (parts.size() == 1) {
        pictures.push_back(utf8FromWideName(parts.front()));
        return pictures;
    }
    std::wstring base = parts.front();
    if (!base.empty() && base.back() != L'\\') base += L'\\';
    for (std::size_t n = 1; n < parts.size(); ++n) pictures.push_back(utf8FromWideName(base + parts[n]));
    return pictures;
}

}  // namespace ssaver::win32
