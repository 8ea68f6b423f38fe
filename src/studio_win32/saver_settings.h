#pragma once
// The screen saver's settings dialog opened from the studio, as "/c" opens it
// from Screen Saver Settings: the dialog's own window and logic in the
// studio's process, owned by the studio's window, for the show `ini` names.
// OK stores the volume in `ini`, which the studio holds for the shows it plays.
#include "data/ini_file.h"

#include <windows.h>

namespace ssaver::win32 {

// Returns once the dialog has closed and put the master volume back.
void openSaverSettings(HWND studio, IniFile& ini);

}  // namespace ssaver::win32
