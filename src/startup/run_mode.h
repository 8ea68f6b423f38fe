#pragma once
// What this process does, chosen once from the command line.
#include <cstdint>

namespace ssaver {

enum class RunMode {
    rmConfig = 1,          // no parameters: settings dialog without owner
    rmConfigParented = 2,  // "/c...": settings dialog owned by the foreground window
    rmSaver = 3,           // "/s" and anything not taken by another mode: the show
    rmPreview = 4,         // "/p <window>": live preview drawn into that window
    rmPassword = 5,        // "/a <window>": the change-password dialog
};

// A window handle as the command line and the system pass it around.
using WindowHandle = std::uintptr_t;

struct StartupState {
    RunMode runMode = RunMode::rmConfig;
    WindowHandle hostWindow = 0;            // parameter 2 in rmPreview and rmPassword
    WindowHandle prevForegroundWindow = 0;  // recorded in rmConfigParented and rmSaver
};

}  // namespace ssaver
