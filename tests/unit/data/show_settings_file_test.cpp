// loadShowSettings on real data folders: which files it needs, what each line of
// "Data.dat" does, and how far a broken or short file gets before its error.
#include "data/show_settings_file.h"

#include "base/error.h"
#include "fakes/memory_ini_file.h"
#include "joined.h"
#include "show/show_data_folder.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace ssaver;
using testing::joined;
using test::ShowDataFolder;
using testing::MemoryIniFile;

namespace {

std::string hex(std::uint32_t color) {
    char text[16];
    // Pads to six digits, so a colour reads blue, green, red from left to right: components 10,
    // 20, 30 give "1e140a". Even a full 32-bit value needs just eight digits and the terminator,
    // which fits the buffer.
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(color));
    return text;
}

// Logs what the loader does to the show window, in order.
class RecordingTarget : public ShowSettingsTarget {
public:
    void requestClose() override { log.push_back("RequestClose"); }
    void hideCursorForShow() override { log.push_back("HideCursor"); }
    void setBackgroundColor(std::uint32_t color) override { log.push_back("Background " + hex(color)); }
    void setStripVisible(bool visible) override { log.push_back(visible ? "Strip shown" : "Strip hidden"); }
    void setStripColor(std::uint32_t color) override { log.push_back("StripColor " + hex(color)); }
    void setStripTextColor(std::uint32_t color) override { log.push_back("StripTextColor " + hex(color)); }
    void applySoundMode(int soundMode, int storedVolume) override {
        log.push_back("Sound " + std::to_string(soundMode) + " " + std::to_string(storedVolume));
    }
    // One list for all calls, so their order can be compared as well as their arguments. Some
    // tests pick entries by index, for example 1 for the strip and 5 for the sound.
    std::vector<std::string> log;
};

// What the complete settings file of ShowDataFolder does, in order.
const std::vector<std::string> kFullLog = {
    "HideCursor",         "Strip shown",           "Background 1e140a",
    "StripColor 3c3228",  "StripTextColor 5a5046", "Sound 2 -1",
};

ShowSettings fullSettings() {
    ShowSettings s;
    s.stripText = "Press F12 for more";
    s.fitToWindow = true;
    s.displayMode = 1;
    s.launchText = "Go";
    s.spanAllMonitors = true;
    s.coverColor = 0x030201;
    return s;
}

// Compares field by field so that a failure names the field. A field added to ShowSettings goes
// unchecked until it gets a line here.
void checkSettings(const ShowSettings& actual, const ShowSettings& expected) {
    CHECK(actual.stripText == expected.stripText);
    CHECK(actual.fitToWindow == expected.fitToWindow);
    CHECK(actual.displayMode == expected.displayMode);
    CHECK(actual.launchText == expected.launchText);
    CHECK(actual.spanAllMonitors == expected.spanAllMonitors);
    CHECK(actual.coverColor == expected.coverColor);
}

struct Load {
    RecordingTarget target;
    ShowSettings settings;
    LoadedShowData loaded;
    std::string error;  // the message of the error that escaped, "" when none
};

// Runs the loader on `folder` with `ini` pointing at it.
Load load(const ShowDataFolder& folder, MemoryIniFile ini = MemoryIniFile()) {
    // The ini was passed by value, so the path is set on this call's own copy and the caller's
    // object stays as it was.
    ini.set("Path", folder.dataPath());
    Load result;
    // A starting value other than 1, so the check for slide index 1 proves that the loader set it.
    result.loaded.slideIndex = 7;
    try {
        // The loader writes straight into the members of result, so whatever it did before
        // throwing is still there to check. An exception that is not an AppError leaves this
        // function and fails the test.
        loadShowSettings(ini, result.target, result.settings, result.loaded);
    } catch (const AppError& e) {
        result.error = e.what();
    }
    return result;
}

// The complete settings file with `edits` made, cut to `count` lines (or
// lengthened with lines that would fail if they were read).
std::vector<std::string> settingsWith(std::vector<std::pair<int, std::string>> edits, std::size_t count = 51) {
    std::vector<std::string> lines = ShowDataFolder::settingsLines();
    // Edits use the one-based line numbers of the test cases. They are made before the resize, so
    // each number must lie within the complete file, and an edit beyond `count` is cut off again.
    for (const auto& [number, text] : edits) lines[static_cast<std::size_t>(number - 1)] = text;
    lines.resize(count, "not read");
    return lines;
}

}  // namespace

TEST_CASE("LoadShowSettings needs the first picture, its descriptor and Data.dat, in that order") {
    struct Case {
        const char* name;
        std::vector<const char*> files;
        std::vector<std::string> log;
    };
    const std::vector<std::string> closed = {"RequestClose"};
    // A missing picture or descriptor closes the show before anything else happens to the window.
    // Data.dat is looked for later, after the cursor has been hidden, so that case logs two steps.
    const Case cases[] = {
        {"empty folder", {}, closed},
        {"no picture", {"Image001.dat", "Data.dat"}, closed},
        {"no descriptor", {"Image001.jpg", "Image001.bmp", "Data.dat"}, closed},
        {"no settings file: the cursor is already hidden", {"Image001.jpg", "Image001.dat"},
         {"HideCursor", "RequestClose"}},
        {"only the JPEG picture is enough", {"Image001.jpg", "Image001.dat", "Data.dat"}, kFullLog},
        {"only the bitmap picture is enough", {"Image001.bmp", "Image001.dat", "Data.dat"}, kFullLog},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        ShowDataFolder folder;
        // Copying each name into a std::string makes the comparison below go by content; two const
        // char pointers would be compared by address.
        for (const std::string name : c.files) {
            if (name == "Data.dat")
                folder.writeSettings(ShowDataFolder::settingsLines());
            else
                folder.write(name, "x");
        }
        Load result = load(folder);
        // A missing file ends in a close request, not in an error that escapes the loader.
        CHECK(result.error == "");
        CHECK(joined(result.target.log) == joined(c.log));
        // The slide index and data path are filled in even when the load stops at the first
        // missing file.
        CHECK(result.loaded.slideIndex == 1);
        CHECK(result.loaded.dataPath == folder.dataPath());
        // A load that asked to close must leave the settings at their defaults.
        checkSettings(result.settings, c.log == kFullLog ? fullSettings() : ShowSettings{});
    }
}

TEST_CASE("a short or broken Data.dat keeps what the lines before the failing one did") {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string error;   // "" when the load completes
        std::size_t steps;   // how much of kFullLog happened
        ShowSettings settings;
    };
    ShowSettings stripOnly;
    stripOnly.stripText = "Press F12 for more";
    ShowSettings noCover = fullSettings();
    noCover.coverColor = 0;
    const std::string emptyLine = "'' is not a valid integer value";
    const Case cases[] = {
        {"complete", settingsWith({}), "", 6, fullSettings()},
        {"lines after 51 are never read", settingsWith({}, 60), "", 6, fullSettings()},
        {"48 lines: line 49 reads empty, the cover colour stays black", settingsWith({}, 48), emptyLine, 6, noCover},
        {"50 lines: a partial cover colour is not applied", settingsWith({}, 50), emptyLine, 6, noCover},
        {"bad line 49", settingsWith({{49, "1.5"}}), "'1.5' is not a valid integer value", 6, noCover},
        {"bad line 12", settingsWith({{12, "abc"}}), "'abc' is not a valid integer value", 2, stripOnly},
        {"bad line 16", settingsWith({{16, "5O"}}), "'5O' is not a valid integer value", 3, stripOnly},
        {"bad line 20", settingsWith({{20, " "}}), "' ' is not a valid integer value", 4, stripOnly},
        {"bad line 24: no sound mode applied", settingsWith({{24, "two"}}), "'two' is not a valid integer value", 5,
         stripOnly},
        {"23 lines: line 24 reads empty", settingsWith({}, 23), emptyLine, 5, stripOnly},
        {"11 lines: line 12 reads empty", settingsWith({}, 11), emptyLine, 2, stripOnly},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        ShowDataFolder folder;
        folder.writeShow(c.lines);
        Load result = load(folder);
        CHECK(result.error == c.error);
        // The expected log is the first `steps` entries of kFullLog, so a case passes only if
        // nothing was skipped before the failure and nothing was called after it.
        CHECK(joined(result.target.log) == joined({kFullLog.begin(), kFullLog.begin() + static_cast<std::ptrdiff_t>(c.steps)}));
        checkSettings(result.settings, c.settings);
    }
}

TEST_CASE("files that end early at the byte level fail like short files") {
    const std::string emptyLine = "'' is not a valid integer value";
    // doctest runs the test case again from the top for each subcase, so each one starts with its
    // own folder and a complete show.
    ShowDataFolder folder;
    folder.writeShow();
    std::string crlf;
    // The complete file as raw bytes, for the subcase that has to insert a byte at an exact
    // offset.
    for (const std::string& line : ShowDataFolder::settingsLines()) crlf += line + "\r\n";

    SUBCASE("line feeds only: one long line 1, so line 3 is empty and line 11 fails") {
        folder.writeSettings(ShowDataFolder::settingsLines(), "\n");
        Load result = load(folder);
        CHECK(result.error == emptyLine);
        // The missing strip text hides the strip without an error; the load fails only when a
        // colour component has to be converted from an empty line.
        CHECK(joined(result.target.log) == "HideCursor | Strip hidden");
        checkSettings(result.settings, ShowSettings{});
    }
    SUBCASE("an empty file") {
        folder.write("Data.dat", "");
        Load result = load(folder);
        CHECK(result.error == emptyLine);
        CHECK(joined(result.target.log) == "HideCursor | Strip hidden");
    }
    SUBCASE("a Ctrl+Z after line 20 ends the file there") {
        std::size_t end = 0;
        for (int line = 0; line < 20; ++line) end = crlf.find("\r\n", end) + 2;
        folder.write("Data.dat", crlf.substr(0, end) + "\x1A" + crlf.substr(end));
        Load result = load(folder);
        CHECK(result.error == emptyLine);
        CHECK(joined(result.target.log) == joined({kFullLog.begin(), kFullLog.begin() + 5}));
    }
    SUBCASE("CR alone ends lines too") {
        folder.writeSettings(ShowDataFolder::settingsLines(), "\r");
        Load result = load(folder);
        CHECK(result.error == "");
        // The result matches that of the CR LF file in full, which shows that no line was lost or
        // doubled.
        CHECK(joined(result.target.log) == joined(kFullLog));
    }
}

TEST_CASE("each field of Data.dat") {
    ShowDataFolder folder;
    // Rewrites the show in the shared folder with the given edits applied to the complete file, so
    // edits from an earlier call do not carry over.
    auto loadWith = [&](std::vector<std::pair<int, std::string>> edits) {
        folder.writeShow(settingsWith(std::move(edits)));
        return load(folder);
    };

    SUBCASE("the strip is shown only when lines 3 and 39 both hold text") {
        Load noLaunch = loadWith({{39, ""}});
        CHECK(noLaunch.target.log[1] == "Strip shown");
        CHECK(noLaunch.target.log.back() == "Strip hidden");
        CHECK(noLaunch.settings.stripText == "");
        CHECK(noLaunch.settings.launchText == "");

        Load noStrip = loadWith({{3, ""}});
        CHECK(noStrip.target.log[1] == "Strip hidden");
        CHECK(std::count(noStrip.target.log.begin(), noStrip.target.log.end(), "Strip shown") == 0);
        CHECK(noStrip.settings.stripText == "");
        CHECK(noStrip.settings.launchText == "Go");
    }
    SUBCASE("texts are kept as read, spaces included") {
        Load result = loadWith({{3, "  Ocean  "}, {39, "run me "}});
        CHECK(result.settings.stripText == "  Ocean  ");
        CHECK(result.settings.launchText == "run me ");
    }
    SUBCASE("colour components are taken modulo 256") {
        // For the background, 300 becomes 2c, -1 becomes ff and 0x1FF becomes ff, printed as
        // ffff2c. For the cover, 511 becomes ff, 7 stays 07 and -255 becomes 01, packed as
        // 0x0107FF. Hex forms and leading spaces are accepted as in any other integer line.
        Load result = loadWith({{11, "300"}, {12, "-1"}, {13, "0x1FF"}, {15, "256"}, {16, "$80"}, {17, "-256"},
                                {49, "511"}, {50, " 7"}, {51, "-255"}});
        CHECK(result.error == "");
        CHECK(result.target.log[2] == "Background ffff2c");
        CHECK(result.target.log[3] == "StripColor 008000");
        CHECK(result.settings.coverColor == 0x0107FFu);
    }
    SUBCASE("sound mode from line 24 with the stored volume") {
        // The mode is handed on without a range check, so -7 arrives unchanged. The volume is -1
        // because these loads have no Volume key.
        CHECK(loadWith({{24, "0"}}).target.log[5] == "Sound 0 -1");
        CHECK(loadWith({{24, "-7"}}).target.log[5] == "Sound -7 -1");
    }
    SUBCASE("FitToWindow only for exactly \"0\"") {
        // The text is compared, not converted: " 0" and "00" would both be the integer 0, yet
        // neither sets the flag.
        const std::pair<const char*, bool> cases[] = {{"0", true}, {" 0", false}, {"0 ", false}, {"00", false},
                                                      {"", false}, {"1", false}};
        for (const auto& [text, fit] : cases) {
            CAPTURE(text);
            CHECK(loadWith({{33, text}}).settings.fitToWindow == fit);
        }
    }
    SUBCASE("DisplayMode: any integer is kept, anything else is -1 without error") {
        // Values outside the modes used elsewhere here, such as 3, are kept. Text the integer
        // conversion refuses, including "1 " with its trailing space and the overflowing
        // "99999999999", becomes -1.
        const std::pair<const char*, int> cases[] = {{"0", 0}, {"2", 2}, {"3", 3}, {" 1", 1}, {"", -1},
                                                     {"abc", -1}, {"1 ", -1}, {"99999999999", -1}};
        for (const auto& [text, mode] : cases) {
            CAPTURE(text);
            Load result = loadWith({{34, text}});
            // Unlike a bad colour or sound line, a bad display mode does not stop the load.
            CHECK(result.error == "");
            CHECK(result.settings.displayMode == mode);
        }
    }
    SUBCASE("SpanAllMonitors only for exactly \"True\"") {
        // The comparison is case-sensitive and takes in trailing spaces, so "true" and "True "
        // both leave the flag off.
        const std::pair<const char*, bool> cases[] = {{"True", true}, {"true", false}, {"TRUE", false},
                                                      {"True ", false}, {"1", false}, {"", false}};
        for (const auto& [text, span] : cases) {
            CAPTURE(text);
            CHECK(loadWith({{48, text}}).settings.spanAllMonitors == span);
        }
    }
}

TEST_CASE("StoredVolume comes from the ini's Volume key, -1 when it is not an integer") {
    const std::pair<const char*, int> cases[] = {{"30000", 30000}, {"0x8000", 0x8000}, {"12abc", -1}, {"", -1}};
    for (const auto& [text, volume] : cases) {
        CAPTURE(text);
        ShowDataFolder folder;
        folder.writeShow();
        MemoryIniFile ini;
        ini.set("Volume", text);
        Load result = load(folder, ini);
        CHECK(result.loaded.storedVolume == volume);
        // The same volume has to reach both the loaded data and the sound call; checking one would
        // not prove the other.
        CHECK(result.target.log[5] == "Sound 2 " + std::to_string(volume));
    }
    ShowDataFolder folder;
    folder.writeShow();
    CHECK(load(folder).loaded.storedVolume == -1);  // no key at all
}
