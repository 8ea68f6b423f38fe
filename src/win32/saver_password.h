#pragma once
// The Windows 9x screen-saver password libraries, loaded from the system
// directory at the time of each call and freed afterwards (w95).
#include "win32/unique_handle.h"

#include <windows.h>

#include <optional>
#include <string>

namespace ssaver::win32 {

// The system directory followed by `fileName` (startup/system_library_path.h);
// nothing when the system directory cannot be obtained.
std::optional<std::string> systemLibraryPath(const char* fileName);

// The library at systemLibraryPath(fileName), its own imports looked up from
// its folder first; none when there is no such path or it does not load.
UniqueLibrary loadSystemLibrary(const char* fileName);

// Shows the system's change-password dialog owned by `owner` ("MPR.DLL",
// PwdChangePasswordA with the provider "SCRSAVE"). Missing pieces show nothing.
void changeSaverPassword(HWND owner);

}  // namespace ssaver::win32
