#pragma once
// LoadShowSettings: the show's start-up reading of the ini and of "Data.dat".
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
    virtual void RequestClose() = 0;
    // Sets CursorHiddenByShow and drives the cursor counter to exactly -1.
    virtual void HideCursorForShow() = 0;
    virtual void SetBackgroundColor(std::uint32_t color) = 0;  // backPanel
    virtual void SetStripVisible(bool visible) = 0;            // panPressF12
    virtual void SetStripColor(std::uint32_t color) = 0;
    virtual void SetStripTextColor(std::uint32_t color) = 0;
    virtual void ApplySoundMode(int soundMode, int storedVolume) = 0;
};

// What the loader found besides ShowSettings.
struct LoadedShowData {
    std::string DataPath;
    int StoredVolume = -1;
    std::int32_t SlideIndex = 1;
};

// Reads the ini (`Path`, `Volume`), checks the first slide and the settings file,
// and reads "Data.dat" line by line into `settings` and `target`. A missing
// required file ends with RequestClose.
void LoadShowSettings(IniFile& ini, ShowSettingsTarget& target, ShowSettings& settings, LoadedShowData& loaded);

}  // namespace ssaver
