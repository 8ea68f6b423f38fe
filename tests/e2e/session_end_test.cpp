// The end of a session during a show, played as Windows plays it: the query
// (which the show refuses), the end itself, then the process is terminated
// without any further message. What the show changed must be back by then; a
// process killed without the end message is the control that shows neither
// Wine nor X puts the mode back on its own. An end that was cancelled changes
// nothing. It runs with the monitors suite, whose desktop can switch display
// modes. (Wine keeps the screen-saver-running flag per process, so it cannot
// be seen from here; the in-process tests of the show's logic check it.)
#include "harness/harness.h"
#include "harness/show_driver.h"
#include "harness/slide_screen.h"

#include <doctest/doctest.h>

#include <string>

using namespace e2e;

namespace {

LRESULT sendWithin(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR answer = 0;
    REQUIRE(SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, static_cast<UINT>(timeLimitMs(10000)), &answer) != 0);
    return static_cast<LRESULT>(answer);
}

bool modeIs(int width, int height) {
    return GetSystemMetrics(SM_CXSCREEN) == width && GetSystemMetrics(SM_CYSCREEN) == height;
}

// The taskbar, shown as the user left it before the show.
HWND shownTaskbar() {
    HWND tray = taskbarWindow();
    REQUIRE(tray != nullptr);
    ShowWindow(tray, SW_SHOWNORMAL);
    REQUIRE(waitFor([&] { return IsWindowVisible(tray) != FALSE; }, 2000));
    return tray;
}

// Puts the desktop back for the next case and suite, whatever happened.
void restoreDesktop(HWND tray, int width, int height) {
    ShowWindow(tray, SW_SHOWNORMAL);
    if (!modeIs(width, height)) ChangeDisplaySettingsA(nullptr, 0);
}

}  // namespace

TEST_SUITE("monitors") {

TEST_CASE("a session that ends during a show leaves the display mode and the taskbar as they were") {
    REQUIRE_MESSAGE(GetSystemMetrics(SM_CMONITORS) >= 2, "this suite needs the dual desktop, whose modes can change");
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    REQUIRE(width != 800);
    HWND tray = shownTaskbar();

    // Wine's own desktop hides its taskbar again when a display mode is put
    // back, so the taskbar is checked where the mode stays as it is.
    struct Case {
        const char* name;
        LPARAM reason;
        const char* displayMode;  // line 34: "1" switches to 800 x 600
        bool sessionEnds;         // false: killed without WM_ENDSESSION
    };
    for (const Case& c : {Case{"log-off, the display mode switched", LPARAM(ENDSESSION_LOGOFF), "1", true},
                          Case{"shutdown, the taskbar hidden", LPARAM(0), "", true},
                          Case{"killed without the end message, the display mode switched",
                               LPARAM(ENDSESSION_LOGOFF), "1", false}}) {
        const bool switched = c.displayMode[0] != '\0';
        const std::string reason = c.name;
        CAPTURE(reason);
        SaverInstall saver{"Session.scr"};
        DataFolder data;
        data.writeSolidBitmap(1, 64, 48, 0x0000FF);
        data.writeDescriptor(1, {"5", "128", "40", "", ""});
        data.writeShowSettings({{34, c.displayMode}});
        saver.writeIni({{"Path", data.path()}});
        moveMouseTo(100, 100);
        RunningSaver run(saver.exePath(), "/s");
        HWND window = waitForShowWindow(run);
        REQUIRE(window != nullptr);
        if (switched) REQUIRE(waitFor([] { return GetSystemMetrics(SM_CXSCREEN) == 800; }, 3000));
        CHECK_FALSE(IsWindowVisible(tray));

        // The show refuses the query, as it refuses every close it did not ask for.
        CHECK(sendWithin(window, WM_QUERYENDSESSION, 0, c.reason) == FALSE);
        // No end follows, within a while stretched on a slower processor.
        CHECK_FALSE(run.waitExit(300).has_value());
        if (switched) CHECK(GetSystemMetrics(SM_CXSCREEN) == 800);

        // The user forces the end: the answer to WM_ENDSESSION is the last the
        // process does before the system ends it.
        if (c.sessionEnds) sendWithin(window, WM_ENDSESSION, TRUE, c.reason);
        run.kill();
        // The control waits just as long for a mode that must not come back.
        CHECK(waitFor([&] { return modeIs(width, height); }, 3000) == c.sessionEnds);
        if (!switched) CHECK(IsWindowVisible(tray));
        restoreDesktop(tray, width, height);
    }
}

TEST_CASE("a session end that was cancelled leaves the show running as it was") {
    REQUIRE_MESSAGE(GetSystemMetrics(SM_CMONITORS) >= 2, "this suite needs the dual desktop, whose modes can change");
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    REQUIRE(width != 800);
    HWND tray = shownTaskbar();
    constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;  // as the screen shows them

    SaverInstall saver{"Session.scr"};
    DataFolder data;
    data.writeSolidBitmap(1, 64, 48, 0x0000FF);
    data.writeSolidBitmap(2, 64, 48, 0xFF0000);
    for (int slide : {1, 2}) data.writeDescriptor(slide, {"1", "128", "40", "", ""});
    data.writeShowSettings({{34, "1"}});
    saver.writeIni({{"Path", data.path()}});
    moveMouseTo(100, 100);
    RunningSaver run(saver.exePath(), "/s");
    HWND window = waitForShowWindow(run);
    REQUIRE(window != nullptr);
    REQUIRE(waitFor([] { return modeIs(800, 600); }, 3000));
    const int cx = 400, cy = 300;
    const Arrival red = waitForArrival(cx, cy, [](std::uint32_t rgb) { return rgb == kRed; }, nowMs(), 8000);
    REQUIRE(red.seen());

    // Another program refused the query: the system tells every window that
    // the session goes on.
    CHECK(sendWithin(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) == FALSE);
    CHECK(sendWithin(window, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF) == 0);
    CHECK_FALSE(run.waitExit(300).has_value());
    CHECK(modeIs(800, 600));
    CHECK(IsWindowVisible(window));
    CHECK_FALSE(IsWindowVisible(tray));
    // The slides go on coming, a whole round of them.
    const Arrival blue = waitForArrival(cx, cy, [](std::uint32_t rgb) { return rgb == kBlue; }, red.seenFromMs, 8000);
    CHECK(blue.seen());
    CHECK(waitForArrival(cx, cy, [](std::uint32_t rgb) { return rgb == kRed; }, blue.seenFromMs, 8000).seen());
    CHECK(run.running());
    CHECK(modeIs(800, 600));
    CHECK_FALSE(IsWindowVisible(tray));

    run.kill();
    restoreDesktop(tray, width, height);
}

}  // TEST_SUITE
