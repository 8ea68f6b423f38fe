#include "data/show_settings_file.h"

#include "base/file.h"
#include "data/data_folder.h"
#include "data/data_line_reader.h"
#include "data/integer_text.h"

namespace ssaver {

namespace {

std::uint32_t readColor(DataLineReader& reader) {
    const std::int32_t red = textToInteger(reader.readLine());
    const std::int32_t green = textToInteger(reader.readLine());
    const std::int32_t blue = textToInteger(reader.readLine());
    return packColor(red, green, blue);
}

void readLines(DataLineReader& reader, ShowSettingsTarget& target, ShowSettings& settings, int storedVolume) {
    reader.skipLines(2);                                       // 1-2
    std::string strip = reader.readLine();                     // 3
    target.setStripVisible(!strip.empty());
    if (!strip.empty()) settings.stripText = strip;
    reader.skipLines(7);                                       // 4-10
    target.setBackgroundColor(readColor(reader));              // 11-13
    reader.skipLines(1);                                       // 14
    target.setStripColor(readColor(reader));                   // 15-17
    target.setStripTextColor(readColor(reader));               // 18-20
    reader.skipLines(3);                                       // 21-23
    target.applySoundMode(textToInteger(reader.readLine()), storedVolume);  // 24
    reader.skipLines(8);                                       // 25-32
    settings.fitToWindow = reader.readLine() == "0";           // 33
    settings.displayMode = tryTextToInteger(reader.readLine()).value_or(-1);  // 34
    reader.skipLines(4);                                       // 35-38
    std::string launch = reader.readLine();                    // 39
    if (!launch.empty()) {
        settings.launchText = launch;
    } else {
        target.setStripVisible(false);
        settings.stripText.clear();
        settings.launchText.clear();
    }
    reader.skipLines(8);                                       // 40-47
    settings.spanAllMonitors = reader.readLine() == "True";   // 48
    settings.coverColor = readColor(reader);                   // 49-51
}

}  // namespace

void loadShowSettings(IniFile& ini, ShowSettingsTarget& target, ShowSettings& settings, LoadedShowData& loaded) {
    loaded.slideIndex = 1;
    loaded.dataPath = ini.readString(kIniSection, kIniKeyPath, std::string());
    loaded.storedVolume = ini.readInteger(kIniSection, kIniKeyVolume, kNoVolume);
    const std::string& path = loaded.dataPath;

    if (!fileExists(dataFile(path, "Image001.jpg")) && !fileExists(dataFile(path, "Image001.bmp"))) {
        target.requestClose();
        return;
    }
    if (!fileExists(dataFile(path, "Image001.dat"))) {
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
