#pragma once
// The Windows 9x screen-saver password libraries, loaded from the system
// directory at the time of each call and freed afterwards (w95).
#include <windows.h>

#include <string>

namespace ssaver::win32 {

// The system directory followed by `fileName`, with one "\" between them; the bare
// name when the system directory cannot be obtained.
std::string systemLibraryPath(const char* fileName);

// Shows the system's change-password dialog owned by `owner` ("MPR.DLL",
// PwdChangePasswordA with the provider "SCRSAVE"). Missing pieces show nothing.
void changeSaverPassword(HWND owner);

}  // namespace ssaver::win32
