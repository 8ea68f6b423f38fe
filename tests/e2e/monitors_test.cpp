// Several monitors and display modes, on a desktop that has them (Xorg's dummy
// driver with a second monitor beside the primary one; scripts/test runs this
// suite there, once with the second monitor on each side).
#include "harness/harness.h"
#include "harness/show_driver.h"

#include <doctest/doctest.h>

#include <vector>

using namespace e2e;

namespace {

// EnumDisplayMonitors calls this once per monitor; `param` carries the address of the vector that
// monitorRects passed in. Returning TRUE keeps the enumeration going, where FALSE would end it
// early and lose the remaining monitors.
BOOL CALLBACK collectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
    MONITORINFO info{};
    // GetMonitorInfoA fails unless the structure's size is filled in first, and `info` would then
    // keep its zeroed rectangle.
    info.cbSize = sizeof info;
    GetMonitorInfoA(monitor, &info);
    reinterpret_cast<std::vector<RECT>*>(param)->push_back(info.rcMonitor);
    return TRUE;
}

// The rectangles are in virtual desktop coordinates, so a monitor left of or above the primary one
// has negative values. The enumeration finishes before the call returns, which is why a local
// vector can be handed to it.
std::vector<RECT> monitorRects() {
    std::vector<RECT> found;
    EnumDisplayMonitors(nullptr, nullptr, collectMonitor, reinterpret_cast<LPARAM>(&found));
    return found;
}

// An installed saver whose ini points at a data folder holding one slide and the given settings,
// keyed by number. Each case declares it before its RunningSaver, so it is destroyed after the run
// and the files outlast the process.
struct MonitorShow {
    SaverInstall saver{"Monitors.scr"};
    DataFolder data;
    explicit MonitorShow(const std::map<int, std::string>& settings) {
        data.writeSolidBitmap(1, 64, 48, 0x0000FF);
        data.writeDescriptor(1, {"5", "128", "40", "", ""});
        data.writeShowSettings(settings);
        saver.writeIni({{"Path", data.path()}});
    }
};

}  // namespace

TEST_SUITE("monitors") {

TEST_CASE("other monitors get cover windows in the cover colour; the show covers the primary one") {
    const std::vector<RECT> monitors = monitorRects();
    REQUIRE_MESSAGE(monitors.size() >= 2, "this suite needs a desktop with two monitors");
    // Dark green background, cover colour orange (255, 128, 0).
    MonitorShow show({{11, "0"}, {12, "64"}, {13, "0"}, {49, "255"}, {50, "128"}, {51, "0"}});
    moveMouseTo(200, 200);
    RunningSaver run(show.saver.exePath(), "/s");
    HWND window = waitForShowWindow(run);
    REQUIRE(window != nullptr);

    // The covers come up with the show; waited for until each other monitor
    // has one and every monitor shows its colour near a corner (the slide's
    // picture stands in the middle).
    auto visibleCovers = [&] {
        std::vector<RECT> covers;
        for (HWND w : processWindows(run.processId()))
            if (windowCaption(w) == "frmBlank" && IsWindowVisible(w)) {
                RECT c;
                GetWindowRect(w, &c);
                covers.push_back(c);
            }
        return covers;
    };
    // Windows puts the primary monitor's top left corner at the origin of the virtual desktop.
    auto isPrimary = [](const RECT& m) { return m.left == 0 && m.top == 0; };
    // Setting 12's 64 is 0x40, hence 0x004000 for the background; 255, 128, 0 in settings 49 to 51
    // give 0xFF8000 for the covers.
    auto colourNearCorner = [&](const RECT& m) { return isPrimary(m) ? 0x004000u : 0xFF8000u; };
    std::vector<RECT> covers;
    Screenshot shot;
    // The result is ignored on purpose: after a timeout the checks below still run and show which
    // monitor is wrong.
    waitFor(
        [&] {
            covers = visibleCovers();
            // With two monitors, no cover gives 0 + 1 < 2 and the wait goes on without taking a
            // screenshot; one cover is enough to look at the colours.
            if (covers.size() + 1 < monitors.size()) return false;
            shot = captureScreen();
            for (const RECT& m : monitors)
                if (shot.at(m.left + 20, m.bottom - 20) != colourNearCorner(m)) return false;
            return true;
        },
        5000);
    CHECK(coversPrimaryScreen(window));

    int extra = 0;
    for (const RECT& m : monitors) {
        if (isPrimary(m)) continue;
        ++extra;
        bool covered = false;
        for (const RECT& c : covers)
            covered |= c.left == m.left && c.top == m.top && c.right == m.right && c.bottom == m.bottom;
        CHECK(covered);
    }
    // Each other monitor has an exactly matching cover by now, so equal counts rule out a surplus
    // one.
    CHECK(covers.size() == static_cast<std::size_t>(extra));

    shot = captureScreen();
    for (const RECT& m : monitors) {
        const int x = m.left + 20, y = m.bottom - 20;
        CAPTURE(x);
        CHECK(shot.at(x, y) == colourNearCorner(m));
    }
    pressKey(VK_ESCAPE);
    CHECK(run.waitExit(5000).has_value());
}

TEST_CASE("spanning all monitors: one window over the whole virtual desktop, no covers") {
    const std::vector<RECT> monitors = monitorRects();
    REQUIRE_MESSAGE(monitors.size() >= 2, "this suite needs a desktop with two monitors");
    MonitorShow show({{48, "True"}, {12, "64"}});
    moveMouseTo(200, 200);
    RunningSaver run(show.saver.exePath(), "/s");
    HWND window = waitForShowWindow(run);
    REQUIRE(window != nullptr);
    // Starting from 0 suits the primary monitor's origin: a second monitor at -1024 moves `left`
    // to -1024, while one on the right leaves it at 0.
    int left = 0, top = 0;
    for (const RECT& m : monitors) {
        left = std::min<int>(left, m.left);
        top = std::min<int>(top, m.top);
    }
    // The wait's last reading stays in `r` for the size checks that follow.
    RECT r{};
    CHECK(waitFor(
        [&] {
            GetWindowRect(window, &r);
            return r.left == left && r.top == top;
        },
        5000));
    CHECK(r.right - r.left == GetSystemMetrics(SM_CXVIRTUALSCREEN));
    CHECK(r.bottom - r.top == GetSystemMetrics(SM_CYVIRTUALSCREEN));
    CHECK(findProcessWindow(run.processId(), "frmBlank") == nullptr);
    Sleep(300);
    pressKey(VK_ESCAPE);
    CHECK(run.waitExit(5000).has_value());
}

TEST_CASE("a display mode is switched for the show and put back at its end") {
    REQUIRE_MESSAGE(monitorRects().size() >= 2, "this suite needs the dual desktop, whose modes can change");
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    // On a desktop already 800 wide, the first row could not tell a switched mode from an
    // untouched one.
    REQUIRE(width != 800);
    struct Case {
        std::string line;
        int showWidth;
        int showHeight;
    };
    // The last two rows expect the desktop's own size, so "3" and the non-numeric "abc" must both
    // leave the mode alone.
    const Case cases[] = {{"1", 800, 600}, {"0", 640, 480}, {"3", width, height}, {"abc", width, height}};
    for (const Case& c : cases) {
        CAPTURE(c.line);
        MonitorShow show({{34, c.line}});
        moveMouseTo(100, 100);
        RunningSaver run(show.saver.exePath(), "/s");
        HWND window = waitForShowWindow(run);
        REQUIRE(window != nullptr);
        // The mode is switched before the window comes up; its new size may reach
        // this process a moment later.
        RECT r;
        waitFor(
            [&] {
                GetWindowRect(window, &r);
                return GetSystemMetrics(SM_CXSCREEN) == c.showWidth && GetSystemMetrics(SM_CYSCREEN) == c.showHeight &&
                       r.right - r.left == c.showWidth && r.bottom - r.top == c.showHeight;
            },
            3000);
        CHECK(GetSystemMetrics(SM_CXSCREEN) == c.showWidth);
        CHECK(GetSystemMetrics(SM_CYSCREEN) == c.showHeight);
        GetWindowRect(window, &r);
        CHECK(r.right - r.left == c.showWidth);
        CHECK(r.bottom - r.top == c.showHeight);
        pressKey(VK_ESCAPE);
        // A saver still running would spoil the next row's starting mode, so the case stops here.
        REQUIRE(run.waitExit(5000).has_value());
        CHECK(waitFor([&] { return GetSystemMetrics(SM_CXSCREEN) == width; }, 3000));
        CHECK(GetSystemMetrics(SM_CYSCREEN) == height);
    }
}

}  // TEST_SUITE
