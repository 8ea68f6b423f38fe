#pragma once
// Play in the studio: the show full screen in the studio's own process, by
// the screen saver's own show window and show code, as the system's "/s"
// plays it, ended as that show ends. The show is handed its data folder and
// stored volume (no ini in the Windows directory is read) and is started
// never to write: what it would convert or fit it makes in memory, and F12
// leaves no launch request. What the show changes in the system (display
// mode, master volume, screen-saver-running flag, taskbar, cursor) it puts
// back as it does at its end.
#include "data/ini_file.h"

#include <windows.h>

#include <cstdint>

namespace ssaver::win32 {

// Plays the show that `ini` names from slide `firstSlide` and returns once it
// has ended and put everything back. `studio` is disabled meanwhile, as the
// owner of a modal window is, and is given the foreground back at the end.
void playShow(HWND studio, IniFile& ini, std::int32_t firstSlide);

}  // namespace ssaver::win32
