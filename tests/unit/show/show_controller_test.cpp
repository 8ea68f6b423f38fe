// The show window's life against a fake system and window, with real data
// folders: what each event does, what an early end leaves alone, and what is put
// back at the end.
#include "show/show_controller.h"
#include "show/show_controller_probe.h"

#include "base/error.h"
#include "fakes/fake_full_screen_window.h"
#include "fakes/fake_password_system.h"
#include "fakes/fake_show_system.h"
#include "fakes/memory_ini_file.h"
#include "joined.h"
#include "show/show_data_folder.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace ssaver;
using testing::joined;
using test::ShowDataFolder;
using testing::CoverWindow;
using testing::FakeFullScreenWindow;
using testing::FakePasswordSystem;
using testing::FakeShowSystem;
using testing::ShowControllerProbe;
using testing::MemoryIniFile;

namespace {

// Plays both the slide starter and the volume for the controller, writing into the window's own
// log. Window calls, slide starts and sound calls thus land in one sequence, and a test can check
// their order as one joined string.
class RecordingSlideShow : public SlideStarter, public ShowVolume {
public:
    explicit RecordingSlideShow(std::vector<std::string>& log) : log_(log) {}
    void showNextSlide() override { log_.push_back("ShowNextSlide"); }
    void prepareForWindow() override { log_.push_back("PrepareForWindow"); }
    void applySoundMode(int, int) override { log_.push_back("ApplySoundMode"); }
    void restoreMasterVolume() override { log_.push_back("RestoreMasterVolume"); }

private:
    // A reference and not a copy: the entries must appear between the window's own. The log has to
    // outlive this object, which ShowRig ensures by declaring the window first.
    std::vector<std::string>& log_;
};

// A show window on an NT-family system (no password) over a data folder.
struct ShowRig {
    // The options go to the window, and the controller gets at them through what the window hands
    // it. The filter lambda below captures this, so a rig has to stay where it was built.
    explicit ShowRig(ShowRunOptions options = {}) : window(options) {
        // load() takes no path; the ini's "Path" entry is what leads it to the temporary folder.
        ini.set("Path", folder.dataPath());
        show.setSlideStarter(&slides);
        show.setShowVolume(&slides);
        window.filter = [this](QueuedMessage& m) { show.filterInputMessage(m); };
    }
    // Tells whether an entry occurred at all, not when or how often. Tests that care about order
    // compare the joined log, and those that care about number count the entries.
    bool logged(const std::string& entry) const {
        return std::find(window.log.begin(), window.log.end(), entry) != window.log.end();
    }
    // Starts from the standard 51 lines and replaces some by their number in "Data.dat", counted
    // from 1: {34, "3"} changes index 33. Numbers must lie in 1 to 51, as the index is not
    // checked.
    static std::vector<std::string> settingsWith(const std::vector<std::pair<int, std::string>>& edits) {
        std::vector<std::string> lines = ShowDataFolder::settingsLines();
        for (const auto& [number, text] : edits) lines[static_cast<std::size_t>(number - 1)] = text;
        return lines;
    }

    // The order of these members matters. slides refers to window.log, and show is built from the
    // window, system, passwords and ini, so those come first; destruction runs backwards and takes
    // the controller away before what it uses.
    ShowDataFolder folder;
    MemoryIniFile ini;
    FakeShowSystem system;
    FakeFullScreenWindow window;
    FakePasswordSystem passwords;
    RecordingSlideShow slides{window.log};
    ShowController show{window, system, passwords, ini, window.services};
};

// The mode the fake system is in when a test sets no other. Its fields also name the frequency,
// which tells a restored mode apart from the records that requested() builds.
const DisplayMode kStartMode{1280, 1024, 32, 75, kDmBitsPerPel | kDmPelsWidth | kDmPelsHeight | kDmDisplayFrequency};

// The record setDisplayMode hands the system: exactly the depth and size fields.
DisplayMode requested(std::uint32_t width, std::uint32_t height, std::uint32_t frequency) {
    // The rate is filled in although fields does not name it, so a comparison still tells the
    // first try at 75 from the retry at 0.
    return {width, height, 32, frequency, kDmBitsPerPel | kDmPelsWidth | kDmPelsHeight};
}

// An absent file gives nullopt and an empty one gives "", so a test can tell "nothing written"
// from "nothing in it".
std::optional<std::string> contents(const std::string& path) {
    if (!fileExists(path)) return std::nullopt;
    return readWholeFile(path);
}

}  // namespace

// load() looks for the first picture and descriptor before it touches the cursor, and for
// "Data.dat" after hiding it. The rows differ in that alone; from there the same short life
// follows, with present() and activate() still called but doing nothing beyond the early end.
TEST_CASE("a data folder without a required file ends the show before anything is switched") {
    struct Case {
        const char* name;
        std::vector<const char*> files;
        // Whether load() had already hidden the cursor when it found the file missing.
        bool cursorHidden;
    };
    const Case cases[] = {
        {"no first picture", {"Image001.dat", "Data.dat"}, false},
        {"no first descriptor", {"Image001.jpg", "Data.dat"}, false},
        {"no Data.dat", {"Image001.jpg", "Image001.dat"}, true},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        ShowRig rig;
        // With a second monitor, a present() that wrongly went on would leave a cover to be seen.
        rig.system.monitorList = {{0, 0, 1280, 1024}, {1280, 0, 2304, 768}};
        // Starting at 2 shows that hiding goes on until the counter is -1, three steps down, and
        // does not stop after a single call.
        rig.system.cursorCounter = 2;
        // The conversion to std::string makes the comparison below one of text; two const char*
        // would compare addresses.
        for (const std::string name : c.files) {
            if (name == "Data.dat")
                rig.folder.writeSettings(ShowDataFolder::settingsLines());
            else
                rig.folder.write(name, "x");
        }

        rig.show.load();
        CHECK(ShowControllerProbe::closeRequested(rig.show));
        CHECK(rig.window.fakeCloseTimer.enabled());
        CHECK(ShowControllerProbe::cursorHiddenByShow(rig.show) == c.cursorHidden);
        if (c.cursorHidden) {
            // Windows shows the cursor while its display counter is 0 or more, so -1 is the first
            // value that hides it.
            CHECK(rig.system.cursorCounter == -1);
        } else {
            // Checks the calls and not the counter, since a hide followed by a show would leave
            // the counter as it was.
            CHECK(rig.system.showCursorCalls == 0);
        }
        CHECK_FALSE(ShowControllerProbe::input(rig.show).inputSuspended);

        rig.show.present();
        rig.show.activate();
        // The window still exists and gets its events, so an early end parks it off the screen at
        // (-1000, -1000).
        CHECK(rig.window.bounds.left == -1000);
        CHECK(rig.window.bounds.top == -1000);
        CHECK(joined(rig.window.log) == "MoveTo");  // no placing, hook, slide or sound
        CHECK(rig.window.covers.empty());
        CHECK(rig.window.processCalls == 0);
        CHECK_FALSE(ShowControllerProbe::activated(rig.show));
        CHECK(rig.system.screenSaverRunningCalls.empty());
        CHECK(rig.system.modeChanges.empty());
        CHECK(rig.system.taskbarCalls.empty());

        CHECK(rig.show.mayClose());
        rig.show.onCloseTimer();
        // The fake window's Close is just a log entry, so the test passes the close on to the
        // controller itself.
        rig.show.close();
        // close() clears the flag without asking whether it was set, which is why a lone false is
        // expected here.
        CHECK(rig.system.screenSaverRunningCalls == std::vector<bool>{false});
        // close() brings the counter to exactly 0 from either side: up from -1 where the cursor
        // was hidden, down from 2 where it was not.
        CHECK(rig.system.cursorCounter == 0);
        CHECK(rig.system.taskbarCalls == std::vector<bool>{true});

        rig.show.teardown();
        CHECK(rig.system.modeChanges.empty());
        CHECK_FALSE(ShowControllerProbe::input(rig.show).launchRequested);
        CHECK_FALSE(fileExists(rig.folder.file(kLaunchRequestFile)));
    }
}

TEST_CASE("DisplayMode switches with one retry at rate 0, and destroy restores only a changed size") {
    struct Case {
        const char* line34;
        DisplayMode start;
        std::deque<bool> answers;  // the system's answers to the switch
        std::vector<DisplayMode> changes;
        // Whether teardown() sets the saved mode again. That depends on the size now in force: two
        // refusals leave 1280 x 1024 standing, so there is nothing to restore.
        bool restored;
    };
    const DisplayMode at1024{1024, 768, 32, 75, kStartMode.fields};
    // Modes that share one side with 800 x 600: only the other side tells the switch.
    const DisplayMode at800x768{800, 768, 32, 75, kStartMode.fields};
    const DisplayMode at1024x600{1024, 600, 32, 75, kStartMode.fields};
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
        rig.system.mode = c.start;
        rig.system.changeAnswers = c.answers;

        rig.show.load();
        // The saved size is the one from before the switch: 1280 here even when the display is at
        // 800 by now.
        CHECK(ShowControllerProbe::savedScreenWidth(rig.show) == static_cast<int>(c.start.width));
        CHECK(ShowControllerProbe::savedScreenHeight(rig.show) == static_cast<int>(c.start.height));
        CHECK(rig.system.modeChanges == c.changes);

        rig.show.teardown();
        std::vector<DisplayMode> all = c.changes;
        // The restore hands back the whole saved record, rate and frequency flag included, as a
        // single further change.
        if (c.restored) all.push_back(c.start);
        CHECK(rig.system.modeChanges == all);
    }
}

TEST_CASE("SetDisplayMode takes depth and rate from the mode saved at creation") {
    ShowRig rig;
    // "3" keeps load() from switching, so the changes recorded below all come from the direct
    // call.
    rig.folder.writeShow(rig.settingsWith({{34, "3"}}));
    rig.show.load();
    // The system now reports 16 bits at 60, yet the requests must still carry the 32 bits and 75
    // that load() saved.
    rig.system.mode.bitsPerPixel = 16;
    rig.system.mode.frequency = 60;
    // Refusing twice makes both tries visible and shows that there is no third.
    rig.system.changeAnswers = {false, false};
    rig.show.setDisplayMode(800, 600);
    CHECK(rig.system.modeChanges == std::vector<DisplayMode>{requested(800, 600, 75), requested(800, 600, 0)});
}

TEST_CASE("present() places the window over the primary monitor with covers, or over all monitors") {
    struct Case {
        const char* name;
        const char* line48;
        std::vector<Rect> monitors;
        Rect bounds;
        // The expected covers, in the order the system lists the monitors; the primary gets none.
        std::vector<Rect> covers;
        const char* line34 = "3";  // 3: no display-mode switch
    };
    // The primary is the monitor whose corner is (0, 0), wherever it stands in the list.
    const Rect primary{0, 0, 1280, 1024};
    const Case cases[] = {
        {"span, a monitor left of the primary", "True", {primary, {-1024, 0, 0, 768}}, {-1024, 0, 1280, 1024}, {}},
        {"span, a monitor above and right", "True", {primary, {1280, -300, 2304, 468}}, {0, -300, 2304, 1024}, {}},
        {"covers on two extra monitors, in the system's order", "False",
         {{1280, 0, 2304, 768}, primary, {-800, 100, 0, 700}}, primary, {{1280, 0, 2304, 768}, {-800, 100, 0, 700}}},
        {"no cover for a monitor whose corner is (0, 0)", "true", {primary, {0, 0, 800, 600}}, primary, {}},
        // A switch shrinks the primary first; the monitors beyond it move in.
        {"800x600, covers: the monitor right of the primary moved left", "False", {primary, {1280, 0, 2304, 768}},
         {0, 0, 800, 600}, {{800, 0, 1824, 768}}, "1"},
        {"640x480, covers: one below moved up, one left stayed", "False",
         {{0, 1024, 1280, 2048}, primary, {-800, 100, 0, 700}}, {0, 0, 640, 480}, {{0, 480, 1280, 1504}, {-800, 100, 0, 700}}, "0"},
        {"1024x768, span: a monitor left of the primary", "True", {primary, {-1024, 0, 0, 768}}, {-1024, 0, 1024, 768},
         {}, "2"},
        {"800x600, span: a monitor above and right moved left", "True", {primary, {1280, -300, 2304, 468}},
         {0, -300, 1824, 600}, {}, "1"},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        ShowRig rig;
        rig.folder.writeShow(rig.settingsWith({{48, c.line48}, {34, c.line34}}));
        rig.system.monitorList = c.monitors;
        rig.show.load();
        rig.show.present();

        CHECK(rig.window.bounds == c.bounds);
        // REQUIRE and not CHECK, because the loop below indexes the window's covers by the
        // expected count.
        REQUIRE(rig.window.covers.size() == c.covers.size());
        for (std::size_t i = 0; i < c.covers.size(); ++i) {
            CHECK(rig.window.covers[i].bounds == c.covers[i]);
            CHECK(rig.window.covers[i].color == 0x030201u);
        }
        // The whole log since the rig was built, load() included. PrepareForWindow follows
        // SetBounds, so the slides are prepared once the window has its final size.
        CHECK(joined(rig.window.log) == "MoveTo | ApplySoundMode | SetBounds | AlignPicShow | SetStripText | PrepareForWindow");
        CHECK(rig.window.processCalls == 2);
        CHECK(rig.system.taskbarCalls == std::vector<bool>{false});
    }
}

TEST_CASE("present() sizes the window to the mode in force and sets the strip text only when it is shown") {
    SUBCASE("after a switch to 800 x 600") {
        ShowRig rig;
        rig.folder.writeShow(rig.settingsWith({{48, "False"}}));
        rig.system.monitorList = {{0, 0, 800, 600}};
        rig.show.load();
        rig.show.present();
        CHECK(rig.window.bounds == Rect{0, 0, 800, 600});
        CHECK(rig.window.stripText == "Press F12 for more");
    }
    SUBCASE("line 39 empty: no strip, no text") {
        ShowRig rig;
        rig.folder.writeShow(rig.settingsWith({{39, ""}}));
        rig.show.load();
        rig.show.present();
        CHECK_FALSE(rig.window.stripShown);
        CHECK_FALSE(rig.logged("SetStripText"));
    }
}

TEST_CASE("activate()'s steps run once: hook, raise, input on, first slide") {
    ShowRig rig;
    rig.folder.writeShow();
    rig.show.load();
    // load() suspends input and activate() releases it, so nothing counts as input while the
    // window is being set up.
    CHECK(ShowControllerProbe::input(rig.show).inputSuspended);
    rig.show.present();

    // Before the hook is installed no input ends the show.
    rig.window.deliver({kWmKeyDown, kVkEscape, 0, 0});
    CHECK_FALSE(ShowControllerProbe::closeRequested(rig.show));

    // Leftover values are planted here so that the resets in activate() can be seen.
    ShowControllerProbe::input(rig.show).launchRequested = true;
    ShowControllerProbe::input(rig.show).lastMouseX = 50;
    ShowControllerProbe::input(rig.show).lastMouseY = 60;
    // Remembers where the log stood, so that the comparison below covers the entries of activate()
    // alone.
    const std::size_t before = rig.window.log.size();
    rig.show.activate();
    CHECK(joined({rig.window.log.begin() + static_cast<std::ptrdiff_t>(before), rig.window.log.end()}) ==
          "InstallInputFilter | RaiseApplication | ShowNextSlide");
    CHECK(ShowControllerProbe::activated(rig.show));
    CHECK_FALSE(ShowControllerProbe::input(rig.show).inputSuspended);
    CHECK_FALSE(ShowControllerProbe::input(rig.show).launchRequested);
    CHECK(ShowControllerProbe::input(rig.show).lastMouseX == 0);
    CHECK(ShowControllerProbe::input(rig.show).lastMouseY == 0);

    // Activated again, after a password dialog for instance.
    ShowControllerProbe::input(rig.show).launchRequested = true;
    ShowControllerProbe::input(rig.show).lastMouseX = 7;
    const std::size_t once = rig.window.log.size();
    rig.show.activate();
    CHECK(rig.window.log.size() == once);
    // A second activation must not reset the state again: a request or a mouse position from the
    // running show would be lost.
    CHECK(ShowControllerProbe::input(rig.show).launchRequested);
    CHECK(ShowControllerProbe::input(rig.show).lastMouseX == 7);
}

TEST_CASE("the window refuses every close until RequestClose, and a second request changes nothing") {
    ShowRig rig;
    rig.folder.writeShow();
    rig.show.load();
    rig.show.present();
    rig.show.activate();
    CHECK_FALSE(rig.show.mayClose());

    // requestClose() allows the close and starts the timer but does not close by itself; the tick
    // of onCloseTimer() does that. The calling event can thus finish first.
    rig.show.requestClose();
    CHECK(rig.show.mayClose());
    CHECK(rig.window.fakeCloseTimer.enabled());
    CHECK(rig.window.fakeCloseTimer.interval() == 100);
    CHECK_FALSE(rig.logged("Close"));  // the close waits for the timer's tick
    // Must neither stop the timer nor take the permission back.
    rig.show.requestClose();
    CHECK(ShowControllerProbe::closeRequested(rig.show));
    CHECK(rig.window.fakeCloseTimer.enabled());

    rig.show.onCloseTimer();
    CHECK(std::count(rig.window.log.begin(), rig.window.log.end(), "Close") == 1);
}

TEST_CASE("a whole show ended by F12 puts everything back and leaves the launch request") {
    ShowRig rig;
    rig.folder.writeShow();
    // The counter goes from 1 to -1 and ends at 0, not at the 1 it started from: close() makes the
    // cursor visible and does not restore the old count.
    rig.system.cursorCounter = 1;
    rig.show.load();
    CHECK(rig.system.screenSaverRunningCalls == std::vector<bool>{true});
    CHECK(rig.system.cursorCounter == -1);
    CHECK(rig.logged("ApplySoundMode"));
    rig.show.present();
    rig.show.activate();

    // F12 ends the show as another key would, but also sets launchRequested, which teardown()
    // later turns into the request file.
    rig.window.deliver({kWmKeyDown, kVkF12, 0, 0});
    CHECK(ShowControllerProbe::closeRequested(rig.show));
    CHECK(ShowControllerProbe::input(rig.show).launchRequested);

    rig.show.onCloseTimer();
    rig.show.close();
    CHECK(rig.system.screenSaverRunningCalls == std::vector<bool>{true, false});
    CHECK(rig.system.cursorCounter == 0);
    CHECK(rig.system.taskbarCalls == std::vector<bool>{false, true});

    rig.show.teardown();
    // The volume comes back in teardown(), after the window's last log entry.
    CHECK(rig.window.log.back() == "RestoreMasterVolume");
    // With no answers queued the switch at 75 is accepted at once, so there is no retry: one
    // change to 800 x 600 and one back.
    CHECK(rig.system.modeChanges == std::vector<DisplayMode>{requested(800, 600, 75), kStartMode});
    CHECK(contents(rig.folder.file(kLaunchRequestFile)) == "Go\r\n");
}

TEST_CASE("the starter's options: the first slide, and a show that never writes leaves no launch request") {
    struct Case {
        const char* name;
        // The first value forbids writing, the second is the first slide: {true, 4} starts at
        // slide 4 and leaves no request file even after F12.
        ShowRunOptions options;
        bool settingsFail;  // a line of "Data.dat" fails, and the show goes on
        std::int32_t slideIndex;
        std::optional<std::string> launchRequest;
    };
    const Case cases[] = {
        {"the screen saver's: slide 1, the request after F12", {}, false, 1, "Go\r\n"},
        {"from slide 4, never writing", {true, 4}, false, 4, std::nullopt},
        {"from slide 4 though line 49 fails", {true, 4}, true, 4, std::nullopt},
        {"writing, from slide 3", {false, 3}, false, 3, "Go\r\n"},
        {"a first slide below 1 is slide 1", {true, 0}, false, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        ShowRig rig(c.options);
        std::vector<std::string> lines = ShowDataFolder::settingsLines();
        if (c.settingsFail) lines.resize(48);
        rig.folder.writeShow(lines);
        if (c.settingsFail)
            CHECK_THROWS_AS(rig.show.load(), AppError);
        else
            rig.show.load();
        // Read before activate() starts a slide, so this is the starting index itself; an option
        // of 0 has become 1 by now.
        CHECK(ShowControllerProbe::loaded(rig.show).slideIndex == c.slideIndex);
        rig.show.present();
        rig.show.activate();
        CHECK(rig.logged("ShowNextSlide"));

        rig.window.deliver({kWmKeyDown, kVkF12, 0, 0});
        CHECK(ShowControllerProbe::closeRequested(rig.show));
        rig.show.onCloseTimer();
        rig.show.close();
        rig.show.teardown();
        CHECK(contents(rig.folder.file(kLaunchRequestFile)) == c.launchRequest);
        CHECK(rig.system.cursorCounter == 0);
        CHECK(rig.system.taskbarCalls == std::vector<bool>{false, true});
    }
}

TEST_CASE("a settings file that fails at line 49 stops load(), and the show still starts") {
    ShowRig rig;
    std::vector<std::string> lines = ShowDataFolder::settingsLines();
    lines.resize(48);
    rig.folder.writeShow(lines);

    CHECK_THROWS_WITH_AS(rig.show.load(), "'' is not a valid integer value", AppError);
    // A bad line is an error but not a request to close, unlike a missing file.
    CHECK_FALSE(rig.window.fakeCloseTimer.enabled());
    CHECK_FALSE(ShowControllerProbe::input(rig.show).inputSuspended);
    CHECK(rig.system.screenSaverRunningCalls.empty());
    CHECK(rig.system.modeChanges.empty());  // line 34 asked for 800 x 600
    CHECK(rig.window.backgroundColor == 0x1E140Au);
    CHECK(ShowControllerProbe::settings(rig.show).coverColor == 0u);

    rig.show.present();
    rig.show.activate();
    // The full 1280 x 1024, since the switch to 800 x 600 did not take place.
    CHECK(rig.window.bounds == Rect{0, 0, 1280, 1024});
    CHECK(rig.logged("ShowNextSlide"));
    CHECK(rig.system.taskbarCalls == std::vector<bool>{false});
}

TEST_CASE("WriteLaunchRequest writes LaunchText and CR LF after F12, and nothing otherwise") {
    struct Case {
        const char* name;
        bool launchRequested;
        std::string launchText;
        // What stands under the request's name beforehand; nullopt means no file, here and in
        // after.
        std::optional<std::string> existing;
        std::optional<std::string> after;
    };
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
        // No load() runs here. The probe sets the three values that writeLaunchRequest() works
        // from: the folder, the text and the flag.
        ShowControllerProbe::loaded(rig.show).dataPath = rig.folder.dataPath();
        ShowControllerProbe::settings(rig.show).launchText = c.launchText;
        ShowControllerProbe::input(rig.show).launchRequested = c.launchRequested;
        rig.show.writeLaunchRequest();
        CHECK(contents(path) == c.after);
    }
}

TEST_CASE("WriteLaunchRequest where the show may not write leaves no request and says nothing") {
    // An installed show's folder refuses the file; so does a folder where a
    // link was planted under the request's name or in the folder's place.
    struct Case {
        const char* name;
        // Arranges the folder for the row and may point dataPath elsewhere. It is a plain function
        // pointer, so the lambdas below cannot capture anything.
        void (*prepare)(const ShowDataFolder& folder, std::string& dataPath);
    };
    const Case cases[] = {
        {"the request's name is a second name of another user's file",
         [](const ShowDataFolder& f, std::string&) {
             // Both names share the same bytes, so writing through the request's name would alter
             // "other.cmd", and the listing would show it.
             std::filesystem::create_hard_link(f.file("other.cmd"), f.file(kLaunchRequestFile));
         }},
#ifndef _WIN32
        {"the request's name is a symbolic link to another user's file",
         [](const ShowDataFolder& f, std::string&) {
             std::filesystem::create_symlink(f.file("other.cmd"), f.file(kLaunchRequestFile));
         }},
        {"the data folder is a symbolic link",
         [](const ShowDataFolder& f, std::string& dataPath) {
             std::filesystem::create_directory(f.file("real"));
             std::filesystem::create_directory_symlink(f.file("real"), f.file("link"));
             // dataPath is a plain prefix to which file names are appended, so the final separator
             // has to be there.
             dataPath = f.file("link") + "/";
         }},
        {"a folder that users may not write",
         [](const ShowDataFolder& f, std::string& dataPath) {
             std::filesystem::create_directory(f.file("installed"));
             // Read and execute still let listing() walk the folder; without write permission no
             // file can be created in it.
             std::filesystem::permissions(f.file("installed"), std::filesystem::perms::owner_read |
                                                                   std::filesystem::perms::owner_exec);
             dataPath = f.file("installed") + "/";
         }},
#endif
    };
    // Every name under the folder, with a link's target or a file's bytes.
    const auto listing = [](const std::string& folder) {
        std::vector<std::string> out;
        // The iterator does not follow links to folders, so a file written through "link" would
        // turn up under "real". is_symlink() is asked first because is_regular_file() looks at a
        // link's target.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            out.push_back(entry.path().string() + " = " +
                          (entry.is_symlink()        ? "link to " + std::filesystem::read_symlink(entry.path()).string()
                           : entry.is_regular_file() ? readWholeFile(entry.path().string())
                                                     : std::string("folder")));
        // The order of directory iteration is unspecified; without sorting, two listings of the
        // same folder could differ.
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        ShowRig rig;
        rig.folder.write("other.cmd", "someone else's");
        std::string dataPath = rig.folder.dataPath();
        c.prepare(rig.folder, dataPath);
        const bool readOnly = std::string(c.name) == "a folder that users may not write";
#ifndef _WIN32
        // Permission bits do not stop the superuser, so the write would succeed and the row would
        // fail for no fault of the controller.
        if (readOnly && geteuid() == 0) {
            MESSAGE("run as the superuser, whom no folder refuses: " << std::string(c.name) << " is not tried");
            // continue skips the reset at the end of the loop, so the permissions are given back
            // here as well.
            std::filesystem::permissions(dataPath, std::filesystem::perms::owner_all);
            continue;
        }
#endif
        // Taken after prepare(), so the links and folders it made count as the starting state.
        const auto before = listing(rig.folder.file(""));
        ShowControllerProbe::loaded(rig.show).dataPath = dataPath;
        ShowControllerProbe::settings(rig.show).launchText = "C:\\Users\\x\\evil.exe";
        ShowControllerProbe::input(rig.show).launchRequested = true;
        CHECK_NOTHROW(rig.show.writeLaunchRequest());
        CHECK(listing(rig.folder.file("")) == before);
        // Gives the owner full rights again before the rig goes and its temporary folder is
        // removed.
        if (readOnly) std::filesystem::permissions(dataPath, std::filesystem::perms::owner_all);
    }
}

// A folder that refuses the file is passed over in silence, but a missing one is reported as
// InOutError.
TEST_CASE("WriteLaunchRequest into a data folder that does not exist raises the input/output error") {
    ShowRig rig;
    // Appending an empty path component adds the final separator that dataPath needs.
    ShowControllerProbe::loaded(rig.show).dataPath = (std::filesystem::path(rig.folder.file("missing")) / "").string();
    ShowControllerProbe::settings(rig.show).launchText = "Go";
    ShowControllerProbe::input(rig.show).launchRequested = true;
    CHECK_THROWS_AS(rig.show.writeLaunchRequest(), InOutError);
    // Without a request nothing is opened, so the same missing folder raises no error.
    ShowControllerProbe::input(rig.show).launchRequested = false;
    CHECK_NOTHROW(rig.show.writeLaunchRequest());
}
