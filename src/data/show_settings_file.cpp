#include "data/show_settings_file.h"

#include "base/file.h"
#include "data/data_folder.h"
#include "data/data_line_reader.h"
#include "data/integer_text.h"
#include "data/show_settings_layout.h"
#include "data/slide_descriptor.h"

namespace ssaver {

namespace {

// A colour's three lines from `firstLine` on.
std::uint32_t readColor(DataLineReader& reader, int firstLine) {
    // Three statements rather than nested arguments, because C++ leaves the evaluation order of
    // arguments open and the lines could then be read out of order.
    const std::int32_t red = textToInteger(reader.readLineAt(firstLine));
    const std::int32_t green = textToInteger(reader.readLineAt(firstLine + 1));
    const std::int32_t blue = textToInteger(reader.readLineAt(firstLine + 2));
    return packColor(red, green, blue);
}

void readLines(DataLineReader& reader, ShowSettingsTarget& target, ShowSettings& settings, int storedVolume) {
    namespace line = show_settings_line;
    std::string strip = reader.readLineAt(line::kStripText);
    target.setStripVisible(!strip.empty());
    if (!strip.empty()) settings.stripText = strip;
    target.setBackgroundColor(readColor(reader, line::kBackgroundColor));
    target.setStripColor(readColor(reader, line::kStripColor));
    target.setStripTextColor(readColor(reader, line::kStripTextColor));
    target.applySoundMode(textToInteger(reader.readLineAt(line::kSoundMode)), storedVolume);
    settings.fitToWindow = reader.readLineAt(line::kFitToWindow) == kFitToWindowText;
    // Text that does not convert gives -1 here, whereas in a colour or the sound mode it raises
    // and ends the load.
    settings.displayMode = tryTextToInteger(reader.readLineAt(line::kDisplayMode)).value_or(-1);
    std::string launch = reader.readLineAt(line::kLaunchText);
    if (!launch.empty()) {
        settings.launchText = launch;
    } else {
        // Takes back the strip set up from the earlier line; the colours already sent to the
        // target stay.
        target.setStripVisible(false);
        settings.stripText.clear();
        settings.launchText.clear();
    }
    settings.spanAllMonitors = reader.readLineAt(line::kSpanAllMonitors) == kSpanAllMonitorsText;
    settings.coverColor = readColor(reader, line::kCoverColor);
}

}  // namespace

void loadShowSettings(IniFile& ini, ShowSettingsTarget& target, ShowSettings& settings, LoadedShowData& loaded) {
    loaded.slideIndex = 1;
    loaded.dataPath = ini.readString(kIniSection, kIniKeyPath, std::string());
    loaded.storedVolume = ini.readInteger(kIniSection, kIniKeyVolume, kNoVolume);
    const std::string& path = loaded.dataPath;

    if (!missingFirstSlideFile(path).empty()) {
        target.requestClose();
        return;
    }
    target.hideCursorForShow();
    if (!fileExists(dataFile(path, kShowSettingsFile))) {
        target.requestClose();
        return;
    }

    DataLineReader reader(dataFile(path, kShowSettingsFile));
    readLines(reader, target, settings, loaded.storedVolume);
    try {
        reader.close();
    } catch (const std::exception&) {
        // A failing close after a complete read changes nothing the show uses.
    }
}

}  // namespace ssaver
