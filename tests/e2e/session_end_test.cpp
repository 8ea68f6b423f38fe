// The end of a session during a show, played as Windows plays it: the query
// (which the show refuses), the end itself, then the process is terminated
// without any further message. What the show changed must be back by then.
// It runs with the monitors suite, whose desktop can switch display modes.
// (Wine keeps the screen-saver-running flag per process, so it cannot be seen
// from here; the in-process tests of the show's logic check it.)
#include "harness/harness.h"
#include "harness/show_driver.h"

#include <doctest/doctest.h>

#include <string>

using namespace e2e;

namespace {

LRESULT sendWithin(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR answer = 0;
    REQUIRE(SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, static_cast<UINT>(timeLimitMs(10000)), &answer) != 0);
    return static_cast<LRESULT>(answer);
}

}  // namespace

TEST_SUITE("monitors") {

TEST_CASE("a session that ends during a show leaves the display mode and the taskbar as they were") {
    REQUIRE_MESSAGE(GetSystemMetrics(SM_CMONITORS) >= 2, "this suite needs the dual desktop, whose modes can change");
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    REQUIRE(width != 800);
    HWND tray = taskbarWindow();
    REQUIRE(tray != nullptr);
    ShowWindow(tray, SW_SHOWNORMAL);
    REQUIRE(waitFor([&] { return IsWindowVisible(tray) != FALSE; }, 2000));

    // Wine's own desktop hides its taskbar again when a display mode is put
    // back, so the taskbar is checked where the mode stays as it is.
    struct Case {
        const char* name;
        LPARAM reason;
        const char* displayMode;  // line 34: "1" switches to 800 x 600
    };
    for (const Case& c : {Case{"log-off, the display mode switched", LPARAM(ENDSESSION_LOGOFF), "1"},
                          Case{"shutdown, the taskbar hidden", LPARAM(0), ""}}) {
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
        Sleep(300);
        CHECK(run.running());
        if (switched) CHECK(GetSystemMetrics(SM_CXSCREEN) == 800);

        // The user forces the end: the answer to WM_ENDSESSION is the last the
        // process does before the system ends it.
        sendWithin(window, WM_ENDSESSION, TRUE, c.reason);
        run.kill();
        CHECK(waitFor([&] { return GetSystemMetrics(SM_CXSCREEN) == width; }, 3000));
        CHECK(GetSystemMetrics(SM_CYSCREEN) == height);
        if (!switched) CHECK(IsWindowVisible(tray));
        // Put back for the next case and suite, whatever happened.
        ShowWindow(tray, SW_SHOWNORMAL);
        if (GetSystemMetrics(SM_CXSCREEN) != width) ChangeDisplaySettingsA(nullptr, 0);
    }
}

}  // TEST_SUITE
