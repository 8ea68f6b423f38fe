#pragma once
// The show-wide values read from the show settings file "Data.dat" and kept for
// the parts of the show that act on them later (lines: data/show_settings_layout.h).
#include <cstdint>
#include <string>

namespace ssaver {

struct ShowSettings {
    std::string stripText;          // line 3: text of the caption strip
    bool fitToWindow = false;       // line 33 is exactly "0": rescale pictures to the window
    int displayMode = -1;           // line 34: 0, 1, 2 switch to 640x480, 800x600, 1024x768
    std::string launchText;         // line 39: written to the launch request file after F12
    bool spanAllMonitors = false;   // line 48 is exactly "True"
    std::uint32_t coverColor = 0;   // lines 49-51: colour of the other monitors' covers
};

}  // namespace ssaver
