// The full-screen show as a person meets it: started with /s on a desktop, it
// takes the screen, ends on a key, a click or a real mouse move, and puts back
// what it changed.
#include "harness/harness.h"
#include "harness/show_driver.h"

#include <doctest/doctest.h>

using namespace e2e;

namespace {

struct Show {
    SaverInstall saver;
    DataFolder data;
    explicit Show(const std::map<int, std::string>& settings = {}) {
        data.writeSolidBitmap(1, 64, 48, 0x0000FF);
        data.writeDescriptor(1, {"5", "128", "40", "", ""});
        data.writeShowSettings(settings);
        saver.writeIni({{"Path", data.path()}});
    }
};

void centreCursor() {
    moveMouseTo(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
    Sleep(50);
}

}  // namespace

TEST_CASE("the show covers the primary screen, topmost and borderless, hides cursor and taskbar, and keeps running") {
    Show show;
    centreCursor();
    // Wine's desktop keeps its taskbar hidden; show it, as a Windows desktop would.
    HWND tray = taskbarWindow();
    REQUIRE(tray != nullptr);
    ShowWindow(tray, SW_SHOWNORMAL);
    REQUIRE(waitFor([&] { return IsWindowVisible(tray) != FALSE; }, 2000));
    RunningSaver run(show.saver.exePath(), "/s");
    HWND window = waitForShowWindow(run);
    REQUIRE(window != nullptr);
    CHECK(coversPrimaryScreen(window));
    CHECK(isTopmost(window));
    CHECK(windowClass(window) == "TfrmFullScreen");
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    CHECK((style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER)) == 0);
    CHECK(!IsWindowVisible(tray));
    CURSORINFO cursor{};
    cursor.cbSize = sizeof cursor;
    REQUIRE(GetCursorInfo(&cursor));
    CHECK((cursor.flags & CURSOR_SHOWING) == 0);
    // No end of its own within a while, stretched on a slower processor.
    CHECK_FALSE(run.waitExit(2000).has_value());
    pressKey('A');
    auto code = run.waitExit(5000);
    REQUIRE(code.has_value());
    CHECK(*code == 0);
    CHECK(IsWindowVisible(tray));
    REQUIRE(GetCursorInfo(&cursor));
    CHECK((cursor.flags & CURSOR_SHOWING) != 0);
}

TEST_CASE("a key, a click of any button or a move of 6 pixels ends the show") {
    struct Case {
        std::string name;
        void (*input)();
    };
    const Case cases[] = {
        {"key", [] { pressKey('K'); }},
        {"Esc", [] { pressKey(VK_ESCAPE); }},
        {"left click", [] { clickMouse(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); }},
        {"right click", [] { clickMouse(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP); }},
        {"middle click", [] { clickMouse(MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP); }},
        {"move of 6 pixels", [] {
             moveMouseBy(1, 0);  // the first move after the start only records a position
             Sleep(150);
             moveMouseBy(6, 0);
         }},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Show show;
        centreCursor();
        ForegroundWindow before;
        RunningSaver run(show.saver.exePath(), "/s");
        REQUIRE(waitForShowWindow(run) != nullptr);
        Sleep(300);
        ForegroundWatch watch;
        before.resetActivated();
        c.input();
        auto code = run.waitExit(5000);
        REQUIRE(code.has_value());
        CHECK(*code == 0);
        // The window that was in the foreground at the start gets it back (the
        // desktop may take it a moment later where no window manager runs).
        CHECK(waitFor(
            [&] {
                ForegroundWindow::pump();
                return before.activated() || watch.sawForeground(before.hwnd());
            },
            2000));
    }
}

TEST_CASE("small moves, Alt+F4, F10, key releases and the wheel do not end the show") {
    Show show;
    centreCursor();
    RunningSaver run(show.saver.exePath(), "/s");
    REQUIRE(waitForShowWindow(run) != nullptr);
    Sleep(300);
    // A slow drift travels 40 pixels in steps of 2. Wine merges mouse moves that
    // queue up while the show lags, so steps of 5 could arrive as one of 10 and
    // end the show; the unit tests hold the exact boundary of 5 and 6 pixels.
    for (int i = 0; i < 20; ++i) {
        moveMouseBy(2, 2);
        Sleep(60);
    }
    pressKey(VK_F4, true);
    pressKey(VK_F10);
    keyUp('Q');
    turnWheel(WHEEL_DELTA);
    // None of them ends it, however long a slower processor takes to get to them.
    CHECK_FALSE(run.waitExit(1000).has_value());
    CHECK(findProcessWindow(run.processId(), kShowCaption) != nullptr);
    pressKey(VK_SPACE);
    CHECK(run.waitExit(5000).has_value());
}

TEST_CASE("F12 leaves the launch request; another end after it leaves the file alone") {
    Show show({{3, "Press F12 to start"}, {39, "C:\\Apps\\Companion.exe /go"}});
    centreCursor();
    {
        RunningSaver run(show.saver.exePath(), "/s");
        REQUIRE(waitForShowWindow(run) != nullptr);
        Sleep(300);
        pressKey(VK_F12);
        REQUIRE(run.waitExit(5000).has_value());
    }
    const std::string launchFile = show.data.file("QuelmLaunch.dat");
    REQUIRE(exists(launchFile));
    CHECK(readBytes(launchFile) == "C:\\Apps\\Companion.exe /go\r\n");

    writeBytes(launchFile, "left by an earlier show\r\n");
    {
        RunningSaver run(show.saver.exePath(), "/s");
        REQUIRE(waitForShowWindow(run) != nullptr);
        Sleep(300);
        pressKey(VK_ESCAPE);
        REQUIRE(run.waitExit(5000).has_value());
    }
    CHECK(readBytes(launchFile) == "left by an earlier show\r\n");
}

TEST_CASE("without a first picture, descriptor or settings file nothing appears and the show ends at once") {
    for (std::string missing : {"Image001.bmp", "Image001.dat", "Data.dat"}) {
        CAPTURE(missing);
        Show show;
        DeleteFileA(show.data.file(missing).c_str());
        RunningSaver run(show.saver.exePath(), "/s");
        const QuietEnd end = watchUntilExit(run, kShowCaption, 5000);
        REQUIRE(end.exitCode.has_value());
        CHECK(*end.exitCode == 0);
        CHECK(!end.windowAppeared);
        MESSAGE("ended after " << run.elapsedMs() << " ms");
        // The show's own second, which no processor stretches, and Wine's process start, which a slower one does.
        CHECK(run.elapsedMs() < 1000 + timeLimitMs(1500));
    }
}

TEST_CASE("an unreadable settings line shows the error box; the show still runs with what was read") {
    SaverInstall saver;
    DataFolder data;
    data.writeSolidBitmap(1, 64, 48, 0x0000FF);
    data.writeDescriptor(1, {"5", "128", "40", "", ""});
    data.writeShowSettings({{11, "0"}, {12, "128"}, {13, "0"}}, 48);  // green background, no cover colour lines
    saver.writeIni({{"Path", data.path()}});
    centreCursor();
    RunningSaver run(saver.exePath(), "/s");
    ErrorBox box;
    REQUIRE(waitFor([&] { return (box = findErrorBox(run.processId())).window != nullptr; }, 15000));
    CHECK(box.text == "'' is not a valid integer value.");
    CHECK(box.caption == "Ocean");
    dismissErrorBox(box);
    HWND window = waitForShowWindow(run);
    REQUIRE(window != nullptr);
    CHECK(waitFor([] { return captureScreen().at(10, 300) == 0x008000; }, 3000));
    pressKey(VK_ESCAPE);
    CHECK(run.waitExit(5000).has_value());
}

TEST_CASE("colours and the caption strip as the settings file gives them") {
    Show show({{3, "Press F12 to start"}, {39, "launch"}, {11, "0"}, {12, "0"}, {13, "300"},
               {15, "255"}, {16, "255"}, {17, "0"}, {18, "-256"}, {19, "0"}, {20, "0"}});
    centreCursor();
    RunningSaver run(show.saver.exePath(), "/s");
    REQUIRE(waitForShowWindow(run) != nullptr);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    // The strip's text: the span of the strip's pixels that are not yellow.
    int left = width, right = 0;
    auto measureText = [&](const Screenshot& shot) {
        left = width, right = 0;
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < width; ++x)
                if (shot.at(x, y) != 0xFFFF00) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
    };
    // Waited for until strip, background and text are all there.
    Screenshot shot;
    waitFor(
        [&] {
            shot = captureScreen();
            measureText(shot);
            return shot.at(2, 2) == 0xFFFF00 && shot.at(2, 30) == 0x00002C && right > left;
        },
        3000);
    CHECK(shot.at(2, 2) == 0xFFFF00);       // the strip, yellow
    CHECK(shot.at(2, 30) == 0x00002C);      // the background: blue 300 is 44
    // The strip's text is centred: its dark pixels are balanced around the middle.
    REQUIRE(right > left);
    CHECK(std::abs((left + right) / 2 - width / 2) <= 2);
    pressKey(VK_ESCAPE);
    CHECK(run.waitExit(5000).has_value());
}

TEST_CASE("no caption strip when the launch text is empty") {
    Show show({{3, "Press F12 to start"}, {12, "128"}});
    centreCursor();
    RunningSaver run(show.saver.exePath(), "/s");
    REQUIRE(waitForShowWindow(run) != nullptr);
    // The background below where a strip would be is painted with the same paint.
    Screenshot shot;
    CHECK(waitFor(
        [&] {
            shot = captureScreen();
            return shot.at(2, 30) == 0x008000;
        },
        3000));
    CHECK(shot.at(2, 2) == 0x008000);
    CHECK(shot.at(500, 12) == 0x008000);
    pressKey(VK_ESCAPE);
    CHECK(run.waitExit(5000).has_value());
}
