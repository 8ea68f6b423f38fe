#pragma once
// The show-wide values read from the show settings file "Data.dat" and kept for
// the parts of the show that act on them later (lines: data/show_settings_layout.h).
#include <cstdint>
#include <string>

namespace ssaver {

struct ShowSettings {
    std::string stripText;          // text of the caption strip
    bool fitToWindow = false;       // rescale pictures to the window
    int displayMode = -1;           // 0, 1, 2 switch to 640x480, 800x600, 1024x768
    std::string launchText;         // written to the launch request file after F12
    bool spanAllMonitors = false;   // one show window over the whole virtual desktop
    std::uint32_t coverColor = 0;   // colour of the other monitors' covers
};

}  // namespace ssaver
