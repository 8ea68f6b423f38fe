#pragma once
// The show-wide values read from the show settings file "Data.dat" and kept for
// the parts of the show that act on them later (savGlobal).
#include <cstdint>
#include <string>

namespace ssaver {

struct ShowSettings {
    std::string StripText;          // line 3: text of the caption strip
    bool FitToWindow = false;       // line 33 is exactly "0": rescale pictures to the window
    int DisplayMode = -1;           // line 34: 0, 1, 2 switch to 640x480, 800x600, 1024x768
    std::string LaunchText;         // line 39: written to the launch request file after F12
    bool SpanAllMonitors = false;   // line 48 is exactly "True"
    std::uint32_t CoverColor = 0;   // lines 49-51: colour of the other monitors' covers
};

constexpr const char* kShowSettingsFile = "Data.dat";

}  // namespace ssaver
