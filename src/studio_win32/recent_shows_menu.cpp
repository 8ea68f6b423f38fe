/*
 * Reads the recent folders from the registry once, when the menu object is made, and works from
 * the list in shows_ after that. Opening a folder, or choosing one that has gone, writes the list
 * back whole; the submenu shows the change at the next fill(). One index gives an entry's registry
 * value, its menu number and its command.
 */
#include "studio_win32/recent_shows_menu.h"

#include "studio_win32/studio_window.h"
#include "studio_win32/wide_names.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace ssaver::win32 {

namespace {

std::wstring valueName(std::size_t index) { return std::to_wstring(index + 1); }

std::vector<std::string> storedFolders() {
    std::vector<std::string> folders;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRecentShowsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return folders;
    for (std::size_t index = 0; index < RecentShows::kMaxShows; ++index) {
        // The size offered leaves out one character, for the terminator a registry string may
        // lack: 520 bytes hold 260 characters, and the zero then goes to text[260], the last
        // element. A longer value fails and is skipped.
        wchar_t text[MAX_PATH + 1] = L"";
        DWORD type = 0, size = sizeof text - sizeof(wchar_t);
        if (RegQueryValueExW(key, valueName(index).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
                ERROR_SUCCESS ||
            type != REG_SZ)
            continue;
        text[size / sizeof(wchar_t)] = L'\0';
        folders.push_back(utf8FromWideName(text));
    }
    RegCloseKey(key);
    return folders;
}

// The error_code overload does not throw: a folder that cannot be reached counts as gone.
bool isFolder(const std::string& folder) {
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(wideNameFromUtf8(folder)), error);
}

}  // namespace

RecentShowsMenu::RecentShowsMenu() : shows_(storedFolders()), menu_(CreatePopupMenu()) {}

void RecentShowsMenu::fill() const {
    while (GetMenuItemCount(menu_) > 0) DeleteMenu(menu_, 0, MF_BYPOSITION);
    const std::vector<std::string>& folders = shows_.folders();
    if (folders.empty()) AppendMenuW(menu_, MF_STRING | MF_GRAYED, kFirstCommand, L"(none)");
    for (std::size_t index = 0; index < folders.size(); ++index) {
        // An & in a path is doubled, or the menu would take it for a shortcut mark: C:\R&B as
        // first entry becomes &1 C:\R&&B.
        std::wstring text = L"&" + valueName(index) + L" ";
        for (const wchar_t c : wideNameFromUtf8(folders[index])) text += c == L'&' ? std::wstring(L"&&") : std::wstring(1, c);
        AppendMenuW(menu_, MF_STRING, kFirstCommand + index, text.c_str());
    }
}

void RecentShowsMenu::opened(const std::string& folder) {
    shows_.opened(folder);
    store();
}

std::optional<std::string> RecentShowsMenu::choose(int id, HWND owner) {
    // An id below kFirstCommand turns into a huge index and fails the check; 302 gives index 2.
    const std::size_t index = static_cast<std::size_t>(id - kFirstCommand);
    if (index >= shows_.folders().size()) return std::nullopt;
    const std::string folder = shows_.folders()[index];
    std::optional<std::string> chosen = shows_.choose(index, isFolder);
    if (!chosen) {
        store();
        const std::wstring message = wideNameFromUtf8(folder) + L" is no longer there; it was taken off the recent shows.";
        MessageBoxW(owner, message.c_str(), wideNameFromUtf8(StudioWindow::kProgramName).c_str(), MB_OK | MB_ICONWARNING);
    }
    return chosen;
}

void RecentShowsMenu::store() const {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRecentShowsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;  // the list is a convenience: a profile that refuses it costs only the list
    const std::vector<std::string>& folders = shows_.folders();
    // Values past the list's end are deleted, so that a folder taken off does not come back at the
    // next start: with two folders, 1 and 2 are written and the rest go.
    for (std::size_t index = 0; index < RecentShows::kMaxShows; ++index) {
        if (index < folders.size()) {
            const std::wstring text = wideNameFromUtf8(folders[index]);
            RegSetValueExW(key, valueName(index).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        } else {
            RegDeleteValueW(key, valueName(index).c_str());
        }
    }
    RegCloseKey(key);
}

}  // namespace ssaver::win32
