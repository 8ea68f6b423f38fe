// The show window's life against a fake system and window, with real data
// folders: what each event does, what an early end leaves alone, and what is put
// back at the end.
#include "show/full_screen_show.h"

#include "base/error.h"
#include "fakes/fake_full_screen_window.h"
#include "fakes/fake_password_system.h"
#include "fakes/fake_show_system.h"
#include "fakes/memory_ini_file.h"
#include "show/show_data_folder.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace ssaver;
using test::ShowDataFolder;
using testing::CoverWindow;
using testing::FakeFullScreenWindow;
using testing::FakePasswordSystem;
using testing::FakeShowSystem;
using testing::MemoryIniFile;

namespace {

// The entries one after another, so a failing comparison shows them.
std::string joined(const std::vector<std::string>& entries) {
    // The separator goes in only once the text holds something, so {"MoveTo", "SetBounds"} gives
    // "MoveTo | SetBounds" and an empty log gives an empty string.
    std::string text;
    for (const std::string& entry : entries) text += (text.empty() ? "" : " | ") + entry;
    return text;
}

// Plays both the slide sequence and the volume for the show and writes each call into a log it is
// given. ShowRig hands it the window's own log, so one comparison checks the order of slide, sound
// and window calls together.
class RecordingSlideShow : public SlideSequence, public ShowVolume {
public:
    explicit RecordingSlideShow(std::vector<std::string>& log) : log_(log) {}
    void ShowNextSlide() override { log_.push_back("ShowNextSlide"); }
    // The two arguments are dropped, so the log proves that the sound mode was applied, not which
    // values it got.
    void ApplySoundMode(int, int) override { log_.push_back("ApplySoundMode"); }
    void RestoreMasterVolume() override { log_.push_back("RestoreMasterVolume"); }

private:
    // Borrowed, so the owner of the log has to outlive this object.
    std::vector<std::string>& log_;
};

// A show window on an NT-family system (no password) over a data folder.
struct ShowRig {
    // Only connects the parts. The folder still has no files the test did not write, so a test
    // calls writeShow or writes its own files before FormCreate.
    ShowRig() {
        // The show is given the ini file but never the folder, so this entry is what leads it to
        // the rig's data.
        ini.set("Path", folder.dataPath());
        show.SetSlideSequence(&slides);
        show.SetShowVolume(&slides);
        // Messages a test delivers to the window reach the show through this filter. It holds the
        // rig's address, so a rig must stay where it was built.
        window.filter = [this](QueuedMessage& m) { show.FilterInputMessage(m); };
    }
    bool logged(const std::string& entry) const {
        return std::find(window.log.begin(), window.log.end(), entry) != window.log.end();
    }
    // The default settings with some lines replaced. Numbers count from 1 as the tests speak of
    // them, so {34, "3"} changes lines[33]. A number must lie within the default lines because the
    // index is not checked; when a number is given twice the later text wins.
    static std::vector<std::string> settingsWith(const std::vector<std::pair<int, std::string>>& edits) {
        std::vector<std::string> lines = ShowDataFolder::settingsLines();
        for (const auto& [number, text] : edits) lines[static_cast<std::size_t>(number - 1)] = text;
        return lines;
    }

    // The order of these members matters: slides refers to window.log, and show refers to the
    // window, system, passwords and ini, so those must be built earlier. Destruction runs
    // backwards, which ends the show while everything it refers to still exists.
    ShowDataFolder folder;
    MemoryIniFile ini;
    FakeShowSystem system;
    FakeFullScreenWindow window;
    FakePasswordSystem passwords;
    RecordingSlideShow slides{window.log};
    TfrmFullScreen show{window, system, passwords, ini};
};

// The mode the fake system is expected to start in. Tests that leave system.mode alone count on
// its size, 32 bits and rate 75. All four field flags are set, unlike in the records made by
// requested().
const DisplayMode kStartMode{1280, 1024, 32, 75, kDmBitsPerPel | kDmPelsWidth | kDmPelsHeight | kDmDisplayFrequency};

// The record SetDisplayMode hands the system: exactly the depth and size fields.
DisplayMode requested(std::uint32_t width, std::uint32_t height, std::uint32_t frequency) {
    // The frequency is filled in although its flag is left out of the fields, so a first try at 75
    // and the retry at 0 are different records.
    return {width, height, 32, frequency, kDmBitsPerPel | kDmPelsWidth | kDmPelsHeight};
}

// An absent file gives nullopt and an empty one an empty string, so a single comparison covers
// both whether the file exists and what it holds.
std::optional<std::string> contents(const std::string& path) {
    if (!fileExists(path)) return std::nullopt;
    return readWholeFile(path);
}

}  // namespace

TEST_CASE("a data folder without a required file ends the show before anything is switched") {
    struct Case {
        const char* name;
        std::vector<const char*> files;
        bool cursorHidden;
    };
    // Each case leaves out one file. Without the picture or its descriptor the show ends before it
    // touches the cursor; without Data.dat it ends after hiding it, so that case has a hidden
    // cursor to put back.
    const Case cases[] = {
        {"no first picture", {"Image001.dat", "Data.dat"}, false},
        {"no first descriptor", {"Image001.jpg", "Data.dat"}, false},
        {"no Data.dat", {"Image001.jpg", "Image001.dat"}, true},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        ShowRig rig;
        // With one monitor an empty list of covers would prove nothing, hence the second.
        rig.system.monitorList = {{0, 0, 1280, 1024}, {1280, 0, 2304, 768}};
        // Neither -1 nor 0, so the values expected after hiding and after closing can't be left
        // over from the start.
        rig.system.cursorCounter = 2;
        // Turning each name into a std::string makes the comparison below one of text rather than
        // of pointers.
        for (const std::string name : c.files) {
            if (name == "Data.dat")
                rig.folder.writeSettings(ShowDataFolder::settingsLines());
            else
                rig.folder.write(name, "x");
        }

        rig.show.FormCreate();
        CHECK(rig.show.CloseAllowed);
        CHECK(rig.window.closeTimer.enabled());
        CHECK(rig.show.CursorHiddenByShow == c.cursorHidden);
        if (c.cursorHidden) {
            CHECK(rig.system.cursorCounter == -1);
        } else {
            // Stricter than reading the counter, which a hide and a matching show would also leave
            // at 2.
            CHECK(rig.system.showCursorCalls == 0);
        }
        CHECK_FALSE(rig.show.Input.InputSuspended);

        // Both events still arrive after the show has decided to end, and each has to leave things
        // as they are.
        rig.show.FormShow();
        rig.show.FormActivate();
        // Above and to the left of both monitors, so the window stays out of sight until it
        // closes.
        CHECK(rig.window.bounds.left == -1000);
        CHECK(rig.window.bounds.top == -1000);
        CHECK(joined(rig.window.log) == "MoveTo");  // no placing, hook, slide or sound
        CHECK(rig.window.covers.empty());
        CHECK(rig.window.processCalls == 0);
        CHECK_FALSE(rig.show.ShowActivated);
        CHECK(rig.system.screenSaverRunningCalls.empty());
        CHECK(rig.system.modeChanges.empty());
        CHECK(rig.system.taskbarCalls.empty());

        CHECK(rig.show.FormCloseQuery());
        rig.show.CloseTimerTimer();
        rig.show.FormClose();
        // Closing reports false even though true was never reported: this step does not depend on
        // how far the start got.
        CHECK(rig.system.screenSaverRunningCalls == std::vector<bool>{false});
        // The counter ends at 0 from -1 and from the untouched 2 alike, since closing sets a fixed
        // value instead of undoing its own calls.
        CHECK(rig.system.cursorCounter == 0);
        CHECK(rig.system.taskbarCalls == std::vector<bool>{true});

        rig.show.FormDestroy();
        CHECK(rig.system.modeChanges.empty());
        CHECK_FALSE(rig.show.Input.LaunchRequested);
        CHECK_FALSE(fileExists(rig.folder.file(kLaunchRequestFile)));
    }
}

TEST_CASE("DisplayMode switches with one retry at rate 0, and destroy restores only a changed size") {
    struct Case {
        const char* line34;
        DisplayMode start;
        std::deque<bool> answers;  // the system's answers to the switch
        std::vector<DisplayMode> changes;
        // Whether FormDestroy adds one more change, back to the start mode.
        bool restored;
    };
    const DisplayMode at1024{1024, 768, 32, 75, kStartMode.fields};
    // Modes that share one side with 800 x 600: only the other side tells the switch.
    const DisplayMode at800x768{800, 768, 32, 75, kStartMode.fields};
    const DisplayMode at1024x600{1024, 600, 32, 75, kStartMode.fields};
    // A first answer of true leaves one request, a first false adds the retry at rate 0, and two
    // refusals leave the size as it was with nothing to restore. Values 0, 1 and 2 choose a size;
    // 3, -1 and an empty line ask for no switch.
    const Case cases[] = {
        {"0", kStartMode, {false, true}, {requested(640, 480, 75), requested(640, 480, 0)}, true},
        {"1", kStartMode, {false, true}, {requested(800, 600, 75), requested(800, 600, 0)}, true},
        {"2", kStartMode, {false, true}, {requested(1024, 768, 75), requested(1024, 768, 0)}, true},
        {"1", kStartMode, {true}, {requested(800, 600, 75)}, true},
        {"1", kStartMode, {false, false}, {requested(800, 600, 75), requested(800, 600, 0)}, false},
        {"2", at1024, {false, true}, {requested(1024, 768, 75), requested(1024, 768, 0)}, false},
        {"1", at800x768, {true}, {requested(800, 600, 75)}, true},
        {"1", at1024x600, {true}, {requested(800, 600, 75)}, true},
        {"3", kStartMode, {}, {}, false},
        {"-1", kStartMode, {}, {}, false},
        {"", kStartMode, {}, {}, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.line34);
        CAPTURE(c.start.width);
        ShowRig rig;
        rig.folder.writeShow(rig.settingsWith({{34, c.line34}}));
        // Set before FormCreate, which saves the size that FormDestroy later compares with.
        rig.system.mode = c.start;
        rig.system.changeAnswers = c.answers;

        rig.show.FormCreate();
        CHECK(rig.show.SavedScreenWidth == static_cast<int>(c.start.width));
        CHECK(rig.show.SavedScreenHeight == static_cast<int>(c.start.height));
        CHECK(rig.system.modeChanges == c.changes);

        rig.show.FormDestroy();
        std::vector<DisplayMode> all = c.changes;
        // The restoring record is the whole saved mode, rate flag included, not one cut down to
        // depth and size.
        if (c.restored) all.push_back(c.start);
        CHECK(rig.system.modeChanges == all);
    }
}

TEST_CASE("SetDisplayMode takes depth and rate from the mode saved at creation") {
    ShowRig rig;
    // Value 3 keeps FormCreate from switching, so the changes listed below come from the direct
    // call alone.
    rig.folder.writeShow(rig.settingsWith({{34, "3"}}));
    rig.show.FormCreate();
    // The system's mode now differs from the saved one; requests with 16 bits or rate 60 would
    // show that it had been read again.
    rig.system.mode.bitsPerPixel = 16;
    rig.system.mode.frequency = 60;
    // Refusing both tries brings the retry's record into view as well.
    rig.system.changeAnswers = {false, false};
    rig.show.SetDisplayMode(800, 600);
    CHECK(rig.system.modeChanges == std::vector<DisplayMode>{requested(800, 600, 75), requested(800, 600, 0)});
}

TEST_CASE("FormShow places the window over the primary monitor with covers, or over all monitors") {
    struct Case {
        const char* name;
        const char* line48;
        std::vector<Rect> monitors;
        Rect bounds;
        std::vector<Rect> covers;
    };
    const Rect primary{0, 0, 1280, 1024};
    // A span is the smallest rectangle around all monitors: tops 0 and -300 with bottoms 1024 and
    // 468 give -300 to 1024. Otherwise the window takes the primary and the others get covers. The
    // primary stands second in one list, so it can't be found by position.
    const Case cases[] = {
        {"span, a monitor left of the primary", "True", {primary, {-1024, 0, 0, 768}}, {-1024, 0, 1280, 1024}, {}},
        {"span, a monitor above and right", "True", {primary, {1280, -300, 2304, 468}}, {0, -300, 2304, 1024}, {}},
        {"covers on two extra monitors, in the system's order", "False",
         {{1280, 0, 2304, 768}, primary, {-800, 100, 0, 700}}, primary, {{1280, 0, 2304, 768}, {-800, 100, 0, 700}}},
        {"no cover for a monitor whose corner is (0, 0)", "true", {primary, {0, 0, 800, 600}}, primary, {}},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        ShowRig rig;
        rig.folder.writeShow(rig.settingsWith({{48, c.line48}, {34, "3"}}));
        rig.system.monitorList = c.monitors;
        rig.show.FormCreate();
        rig.show.FormShow();

        CHECK(rig.window.bounds == c.bounds);
        REQUIRE(rig.window.covers.size() == c.covers.size());
        for (std::size_t i = 0; i < c.covers.size(); ++i) {
            CHECK(rig.window.covers[i].bounds == c.covers[i]);
            CHECK(rig.window.covers[i].color == 0x030201u);
        }
        // MoveTo and ApplySoundMode come from FormCreate, the rest from FormShow.
        CHECK(joined(rig.window.log) == "MoveTo | ApplySoundMode | SetBounds | AlignPicShow | SetStripText");
        CHECK(rig.window.processCalls == 2);
        CHECK(rig.system.taskbarCalls == std::vector<bool>{false});
    }
}

TEST_CASE("FormShow sizes the window to the mode in force and sets the strip text only when it is shown") {
    SUBCASE("after a switch to 800 x 600") {
        ShowRig rig;
        rig.folder.writeShow(rig.settingsWith({{48, "False"}}));
        rig.system.monitorList = {{0, 0, 800, 600}};
        rig.show.FormCreate();
        rig.show.FormShow();
        CHECK(rig.window.bounds == Rect{0, 0, 800, 600});
        CHECK(rig.window.stripText == "Press F12 for more");
    }
    SUBCASE("line 39 empty: no strip, no text") {
        ShowRig rig;
        rig.folder.writeShow(rig.settingsWith({{39, ""}}));
        rig.show.FormCreate();
        rig.show.FormShow();
        CHECK_FALSE(rig.window.stripVisible);
        // The log is checked rather than the text, because setting an empty text would leave the
        // same empty string.
        CHECK_FALSE(rig.logged("SetStripText"));
    }
}

TEST_CASE("FormActivate's steps run once: hook, raise, input on, first slide") {
    ShowRig rig;
    rig.folder.writeShow();
    rig.show.FormCreate();
    CHECK(rig.show.Input.InputSuspended);
    rig.show.FormShow();

    // Before the hook is installed no input ends the show.
    rig.window.deliver({kWmKeyDown, kVkEscape, 0, 0});
    CHECK_FALSE(rig.show.CloseAllowed);

    // Values that differ from what activation sets, so that the resets below can be seen.
    rig.show.Input.LaunchRequested = true;
    rig.show.Input.LastMouseX = 50;
    rig.show.Input.LastMouseY = 60;
    // Marks the end of the earlier entries, so that only what FormActivate adds is compared.
    const std::size_t before = rig.window.log.size();
    rig.show.FormActivate();
    CHECK(joined({rig.window.log.begin() + static_cast<std::ptrdiff_t>(before), rig.window.log.end()}) ==
          "InstallInputFilter | RaiseApplication | ShowNextSlide");
    CHECK(rig.show.ShowActivated);
    CHECK_FALSE(rig.show.Input.InputSuspended);
    CHECK_FALSE(rig.show.Input.LaunchRequested);
    CHECK(rig.show.Input.LastMouseX == 0);
    CHECK(rig.show.Input.LastMouseY == 0);

    // Activated again, after a password dialog for instance.
    rig.show.Input.LaunchRequested = true;
    // Set again to values a second run of the steps would wipe out; that they survive shows
    // ShowActivated is holding the steps back.
    rig.show.Input.LastMouseX = 7;
    const std::size_t once = rig.window.log.size();
    rig.show.FormActivate();
    CHECK(rig.window.log.size() == once);
    CHECK(rig.show.Input.LaunchRequested);
    CHECK(rig.show.Input.LastMouseX == 7);
}

TEST_CASE("the window refuses every close until RequestClose, and a second request changes nothing") {
    ShowRig rig;
    rig.folder.writeShow();
    rig.show.FormCreate();
    rig.show.FormShow();
    rig.show.FormActivate();
    // A fully started show still refuses, so a close from outside can't get past it.
    CHECK_FALSE(rig.show.FormCloseQuery());

    rig.show.RequestClose();
    CHECK(rig.show.FormCloseQuery());
    CHECK(rig.window.closeTimer.enabled());
    CHECK(rig.window.closeTimer.interval() == 100);
    CHECK_FALSE(rig.logged("Close"));  // the close waits for the timer's tick
    rig.show.RequestClose();
    CHECK(rig.show.CloseAllowed);
    CHECK(rig.window.closeTimer.enabled());

    rig.show.CloseTimerTimer();
    // Counted, not just looked for: two requests must still lead to a single close.
    CHECK(std::count(rig.window.log.begin(), rig.window.log.end(), "Close") == 1);
}

TEST_CASE("a whole show ended by F12 puts everything back and leaves the launch request") {
    ShowRig rig;
    rig.folder.writeShow();
    rig.system.cursorCounter = 1;
    rig.show.FormCreate();
    CHECK(rig.system.screenSaverRunningCalls == std::vector<bool>{true});
    CHECK(rig.system.cursorCounter == -1);
    CHECK(rig.logged("ApplySoundMode"));
    rig.show.FormShow();
    rig.show.FormActivate();

    rig.window.deliver({kWmKeyDown, kVkF12, 0, 0});
    CHECK(rig.show.CloseAllowed);
    CHECK(rig.show.Input.LaunchRequested);

    // The test calls the handlers itself in the order of a real close: tick, FormClose,
    // FormDestroy.
    rig.show.CloseTimerTimer();
    rig.show.FormClose();
    CHECK(rig.system.screenSaverRunningCalls == std::vector<bool>{true, false});
    CHECK(rig.system.cursorCounter == 0);
    CHECK(rig.system.taskbarCalls == std::vector<bool>{false, true});

    rig.show.FormDestroy();
    CHECK(rig.window.log.back() == "RestoreMasterVolume");
    // The start mode comes back because 800 x 600 differs from the saved 1280 x 1024.
    CHECK(rig.system.modeChanges == std::vector<DisplayMode>{requested(800, 600, 75), kStartMode});
    CHECK(contents(rig.folder.file(kLaunchRequestFile)) == "Go\r\n");
}

TEST_CASE("a settings file that fails at line 49 stops FormCreate, and the show still starts") {
    ShowRig rig;
    std::vector<std::string> lines = ShowDataFolder::settingsLines();
    lines.resize(48);
    rig.folder.writeShow(lines);

    CHECK_THROWS_WITH_AS(rig.show.FormCreate(), "'' is not a valid integer value", AppError);
    CHECK_FALSE(rig.window.closeTimer.enabled());
    CHECK_FALSE(rig.show.Input.InputSuspended);
    CHECK(rig.system.screenSaverRunningCalls.empty());
    CHECK(rig.system.modeChanges.empty());  // line 34 asked for 800 x 600
    CHECK(rig.window.backgroundColor == 0x1E140Au);
    CHECK(rig.show.Settings.CoverColor == 0u);

    rig.show.FormShow();
    rig.show.FormActivate();
    // The start size, since the switch was never asked for.
    CHECK(rig.window.bounds == Rect{0, 0, 1280, 1024});
    CHECK(rig.logged("ShowNextSlide"));
    CHECK(rig.system.taskbarCalls == std::vector<bool>{false});
}

TEST_CASE("WriteLaunchRequest writes LaunchText and CR LF after F12, and nothing otherwise") {
    struct Case {
        const char* name;
        bool launchRequested;
        std::string launchText;
        std::optional<std::string> existing;
        std::optional<std::string> after;
    };
    // The older file is longer than the new text, so a write that did not cut it short would leave
    // its tail behind. The byte e9 and the quotes must come out unchanged, neither converted nor
    // escaped.
    const Case cases[] = {
        {"requested", true, "Go", std::nullopt, "Go\r\n"},
        {"requested, empty text: the line end alone", true, "", std::nullopt, "\r\n"},
        {"requested, an older longer file is replaced", true, "Go", "an older and longer request\r\n", "Go\r\n"},
        {"8-bit text as stored", true, "caf\xe9 \"x\"", std::nullopt, "caf\xe9 \"x\"\r\n"},
        {"not requested: an earlier show's file stays", false, "Go", "old\r\n", "old\r\n"},
        {"not requested: no file", false, "Go", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        ShowRig rig;
        const std::string path = rig.folder.file(kLaunchRequestFile);
        if (c.existing) rig.folder.write(kLaunchRequestFile, *c.existing);
        // FormCreate is not run here, so the path, the text and the flag it and the input would
        // have supplied are set by hand.
        rig.show.Loaded.DataPath = rig.folder.dataPath();
        rig.show.Settings.LaunchText = c.launchText;
        rig.show.Input.LaunchRequested = c.launchRequested;
        rig.show.WriteLaunchRequest();
        CHECK(contents(path) == c.after);
    }
}

TEST_CASE("WriteLaunchRequest into a data folder that does not exist raises the input/output error") {
    ShowRig rig;
    // Joining with an empty name adds the closing separator, so the path has the form of a folder.
    rig.show.Loaded.DataPath = (std::filesystem::path(rig.folder.file("missing")) / "").string();
    rig.show.Settings.LaunchText = "Go";
    rig.show.Input.LaunchRequested = true;
    CHECK_THROWS_AS(rig.show.WriteLaunchRequest(), InOutError);
    // Without a request no file is opened, so the same absent folder raises nothing.
    rig.show.Input.LaunchRequested = false;
    CHECK_NOTHROW(rig.show.WriteLaunchRequest());
}
