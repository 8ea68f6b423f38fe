// The settings dialog driven by the keyboard alone, with real key input: each row
// walks from OK (where the focus starts) to the slider and back, moves the slider
// by the designed steps (arrows 1, Page Up and Page Down 2), presses OK by one of
// its keys, and the ini shows what OK stored.
#include "harness/harness.h"
#include "harness/settings_dialog_driver.h"

#include <doctest/doctest.h>

#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

using namespace e2e;

namespace {

// Upper limit in milliseconds for the dialog to appear once the process has started.
constexpr int kOpenMs = 15000;

// Holds Shift down around one pressKey call. The same INPUT goes out twice, the second time with
// the key-up flag; without that release Shift would stay down for the keys that follow.
void pressWithShift(WORD key) {
    INPUT shift{};
    shift.type = INPUT_KEYBOARD;
    shift.ki.wVk = VK_SHIFT;
    SendInput(1, &shift, sizeof shift);
    pressKey(key);
    shift.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &shift, sizeof shift);
}

// A dialog over a show whose sound mode lets the slider follow the volume,
// with `stored` as the ini's Volume.
struct KeySession {
    // Everything the dialog reads must be on disk before the process starts, so the start comes
    // after the writes. On a timeout `dialog` stays null, which is why each test requires it
    // before using any other member.
    explicit KeySession(const std::string& stored, const std::string& description = "") {
        data.writeShowSettings({{24, "2"}}, 40);
        if (!description.empty()) data.writeLines("Settings.txt", {description});
        saver.writeIni({{"Path", data.path()}, {"Volume", stored}});
        run.emplace(saver.exePath(), "");
        dialog = waitForSettingsDialog(*run, kOpenMs);
    }
    // Returns the first match for the class, or null when there is none.
    HWND child(const char* className) const {
        auto found = findDescendants(dialog, className);
        return found.empty() ? nullptr : found.front();
    }
    HWND focused() const { return focusedWindowOf(dialog); }
    // The message carries no pointers, so it works on a window of another process. It gives the
    // position at this moment; keys still queued have not moved the slider yet, hence the waits
    // around it after key input.
    int slider() const { return static_cast<int>(SendMessageA(child(TRACKBAR_CLASSA), TBM_GETPOS, 0, 0)); }
    // A missing ini reads as empty text, so a search for Volume fails as an ordinary check.
    std::string iniText() const { return exists(saver.iniPath()) ? readBytes(saver.iniPath()) : ""; }
    // Once the dialog has read it: then a Volume in the ini is one that OK stored.
    void forgetStoredVolume() const { saver.writeIni({{"Path", data.path()}}); }

    SaverInstall saver;
    DataFolder data;
    // Optional because the process may start only after the constructor has written its files.
    // Declared after `saver` and `data`, it is destroyed before them.
    std::optional<RunningSaver> run;
    HWND dialog = nullptr;
};

}  // namespace

TEST_SUITE("settings dialog") {

TEST_CASE("every key of the dialog, end to end: what OK stores") {
    struct Step {
        WORD key;
        bool shift = false;
        bool alt = false;
    };
    struct Row {
        const char* name;
        std::vector<Step> keys;  // from OK having the focus
        int stored;              // what the ini holds after OK
    };
    // Letter keys have their upper-case character as virtual-key code, so 'O' stands for the key
    // itself and needs no Shift.
    const Step shiftTab{VK_TAB, true}, tab{VK_TAB}, enter{VK_RETURN}, space{VK_SPACE}, altO{'O', false, true};
    // Each expected value follows from the start at 30000. Two Page Downs give 30000 + 2 + 2 =
    // 30004; Page Up, Left and Up give 30000 - 2 - 1 - 1 = 29996. Home and End drop the start
    // value, so two steps right from Home end at 2.
    const Row rows[] = {
        {"Enter presses the focused OK", {enter}, 30000},
        {"Space presses the focused OK", {space}, 30000},
        {"Alt+O presses OK", {altO}, 30000},
        {"Shift+Tab, End, Tab, Enter", {shiftTab, {VK_END}, tab, enter}, 65535},
        {"Shift+Tab, Home, Right twice, Tab, Space", {shiftTab, {VK_HOME}, {VK_RIGHT}, {VK_RIGHT}, tab, space}, 2},
        {"Page Down twice moves by two pages of 2", {shiftTab, {VK_NEXT}, {VK_NEXT}, tab, enter}, 30004},
        {"Page Up, Left and Up each move down", {shiftTab, {VK_PRIOR}, {VK_LEFT}, {VK_UP}, tab, enter}, 29996},
        {"Down and Right each move up", {shiftTab, {VK_DOWN}, {VK_RIGHT}, tab, enter}, 30002},
        {"Tab from OK wraps round to the slider", {tab, {VK_RIGHT}, shiftTab, enter}, 30001},
        {"Alt+O from the slider", {shiftTab, {VK_LEFT}, altO}, 29999},
    };
    for (const Row& row : rows) {
        const std::string name = row.name;
        CAPTURE(name);
        // A fresh process for each row, as OK ends it. 30000 lies far enough from both ends that
        // the single steps are never cut off.
        KeySession s("30000");
        REQUIRE(s.dialog);
        // The key lists count their Tabs from OK, so a different starting focus would make every
        // later step meaningless.
        REQUIRE(s.focused() == s.child("Button"));
        REQUIRE(s.slider() == 30000);
        // Must follow the check of the slider, which shows that the stored value has been read.
        // The first three rows expect 30000 again, and would pass without OK storing anything if
        // the old line were still there.
        s.forgetStoredVolume();
        // No waits between the keys: they are handled in the order they were sent, and only the
        // final result is checked.
        for (const Step& step : row.keys) {
            if (step.shift)
                pressWithShift(step.key);
            else
                pressKey(step.key, step.alt);
        }
        // The ini is read after the process has ended, so a write made on the way out is included.
        auto code = s.run->waitExit(5000);
        REQUIRE(code.has_value());
        CHECK(*code == 0);
        // The line end is part of the search, as "Volume=2" alone would also match "Volume=29996".
        CHECK(s.iniText().find("Volume=" + std::to_string(row.stored) + "\r\n") != std::string::npos);
    }
}

TEST_CASE("Tab and Shift+Tab walk the visible controls in the designed order") {
    SUBCASE("the slider and OK") {
        KeySession s("30000");
        REQUIRE(s.dialog);
        HWND slider = s.child(TRACKBAR_CLASSA), ok = s.child("Button");
        // The focus starts on OK, so the first Tab already wraps round to the slider. Four presses
        // make two full rounds.
        for (HWND expected : {slider, ok, slider, ok}) {
            pressKey(VK_TAB);
            // Key input is handled by the other process in its own time, so the focus is polled
            // instead of read once.
            CHECK(waitFor([&] { return s.focused() == expected; }, 2000));
        }
        // The loop above ended on OK, so going backwards meets the slider first.
        for (HWND expected : {slider, ok}) {
            pressWithShift(VK_TAB);
            CHECK(waitFor([&] { return s.focused() == expected; }, 2000));
        }
        PostMessageA(s.dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        CHECK(s.run->waitExit(5000).has_value());
    }
    SUBCASE("with a description: the slider, OK, the description") {
        KeySession s("30000", "A show of the sea.");
        REQUIRE(s.dialog);
        // This height belongs to a dialog that shows a description, so the box is known to be laid
        // out before its place in the order is tested.
        REQUIRE(clientSize(s.dialog).cy == 433);
        HWND slider = s.child(TRACKBAR_CLASSA), ok = s.child("Button"), box = s.child("Edit");
        // The description comes after OK, so it is the first stop from the starting focus; the
        // next Tab wraps round to the slider.
        for (HWND expected : {box, slider, ok}) {
            pressKey(VK_TAB);
            CHECK(waitFor([&] { return s.focused() == expected; }, 2000));
        }
        pressWithShift(VK_TAB);
        CHECK(waitFor([&] { return s.focused() == slider; }, 2000));
        PostMessageA(s.dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        CHECK(s.run->waitExit(5000).has_value());
    }
}

TEST_CASE("Esc, and Enter on the slider, do nothing: the dialog stays open and stores nothing") {
    KeySession s("30000");
    REQUIRE(s.dialog);
    // Esc is tried here with the focus on OK, and again below with the focus on the slider.
    pressKey(VK_ESCAPE);
    pressWithShift(VK_TAB);
    CHECK(waitFor([&] { return s.focused() == s.child(TRACKBAR_CLASSA); }, 2000));
    pressKey(VK_RETURN);
    pressKey(VK_ESCAPE);
    pressKey(VK_RIGHT);  // the dialog still takes keys, and in order
    // Reaching 30001 shows that the earlier Enter and Esc have been handled, so the checks that
    // follow do not run too early.
    CHECK(waitFor([&] { return s.slider() == 30001; }, 2000));
    CHECK(s.run->running());
    CHECK(IsWindowVisible(s.dialog));
    PostMessageA(s.dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    CHECK(s.run->waitExit(5000).has_value());
    // The slider stands at 30001 by now, so the old 30000 in the ini shows that neither the keys
    // nor the closing stored the position.
    CHECK(s.iniText().find("Volume=30000\r\n") != std::string::npos);
}

TEST_CASE("Esc and Tab in the description box: the dialog stays whole, Tab moves on") {
    KeySession s("30000", "A show of the sea.");
    REQUIRE(s.dialog);
    // With the line gone, the 30000 expected at the end has to come from the Enter on OK.
    s.forgetStoredVolume();
    HWND box = s.child("Edit");
    pressKey(VK_TAB);
    REQUIRE(waitFor([&] { return s.focused() == box; }, 2000));
    pressKey(VK_ESCAPE);
    // Tab has to leave the box and not be taken as text, or the focus would stay where it is.
    pressKey(VK_TAB);
    CHECK(waitFor([&] { return s.focused() == s.child(TRACKBAR_CLASSA); }, 2000));
    CHECK(s.run->running());
    // A running process is not enough: Esc could have taken away the box or the button and left
    // the dialog open.
    CHECK(IsWindowVisible(box));
    CHECK(IsWindowVisible(s.child("Button")));
    pressWithShift(VK_TAB);
    CHECK(waitFor([&] { return s.focused() == box; }, 2000));
    pressWithShift(VK_TAB);
    CHECK(waitFor([&] { return s.focused() == s.child("Button"); }, 2000));
    pressKey(VK_RETURN);
    CHECK(s.run->waitExit(5000).has_value());
    CHECK(s.iniText().find("Volume=30000\r\n") != std::string::npos);
}

}  // TEST_SUITE
