#pragma once
// File > Recent shows: the data folders opened and saved last, kept for each
// user in HKEY_CURRENT_USER under the studio's own key, and the submenu that
// lists them.
#include "studio/recent_shows.h"
#include "studio_win32/recent_shows_key.h"

#include <windows.h>

#include <optional>
#include <string>

namespace ssaver::win32 {

class RecentShowsMenu {
public:
    // The menu's commands: one for each entry, from kFirstCommand.
    static constexpr WORD kFirstCommand = 300;

    // Reads the stored list; the submenu is the caller's to put in its menu.
    RecentShowsMenu();

    HMENU menu() const { return menu_; }
    static bool isCommand(int id) { return id >= kFirstCommand && id < kFirstCommand + int(RecentShows::kMaxShows); }

    // Lists the entries, for WM_INITMENUPOPUP of menu().
    void fill() const;
    // `folder` was opened or saved: it comes first, and the list is stored.
    void opened(const std::string& folder);
    // The folder of command `id`; one that is gone is taken off the list,
    // with a message to the person.
    std::optional<std::string> choose(int id, HWND owner);

private:
    void store() const;

    RecentShows shows_;
    HMENU menu_;  // destroyed with the menu bar that holds it
};

}  // namespace ssaver::win32
