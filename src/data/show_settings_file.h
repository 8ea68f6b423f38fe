#pragma once
// loadShowSettings: the show's start-up reading of the ini and of "Data.dat".
// Each line takes effect as soon as it is read, so a line that fails leaves the
// earlier lines' effects in place and every later field at its start value; the
// failure (a conversion or input/output error) escapes to the caller.
#include "data/ini_file.h"
#include "data/show_settings.h"

#include <cstdint>
#include <string>

namespace ssaver {

// What the loader does to the show window as it reads.
class ShowSettingsTarget {
public:
    virtual ~ShowSettingsTarget() = default;
    virtual void requestClose() = 0;
    // Sets cursorHiddenByShow and drives the cursor counter to exactly -1.
    virtual void hideCursorForShow() = 0;
    virtual void setBackgroundColor(std::uint32_t color) = 0;  // the background panel
    virtual void setStripVisible(bool visible) = 0;            // the caption strip
    virtual void setStripColor(std::uint32_t color) = 0;
    virtual void setStripTextColor(std::uint32_t color) = 0;
    virtual void applySoundMode(int soundMode, int storedVolume) = 0;
};

// What the loader found besides ShowSettings.
struct LoadedShowData {
    std::string dataPath;
    int storedVolume = -1;
    std::int32_t slideIndex = 1;
};

// Reads the ini (`Path`, `Volume`), checks the first slide and the settings file,
// and reads "Data.dat" line by line into `settings` and `target`. A missing
// required file ends with requestClose.
void loadShowSettings(IniFile& ini, ShowSettingsTarget& target, ShowSettings& settings, LoadedShowData& loaded);

}  // namespace ssaver
