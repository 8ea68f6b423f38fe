// The show as the screen saver shows it, from the studio, driven with real
// keys and the mouse: Play and Play from the selected slide show the saved
// show full screen in the studio's process, at its times, ended as the show
// ends, with the data folder, the Windows directory and the registry left as
// they were; the screen-saver list's view shows what the screen saver's "/p"
// shows; the settings dialog opens as "/c" opens it.
#include "harness/harness.h"
#include "harness/preview_host.h"
#include "harness/settings_dialog_driver.h"
#include "harness/show_driver.h"
#include "harness/slide_screen.h"
#include "harness/studio_driver.h"
#include "harness/system_snapshot.h"

#include "imaging/bitmap.h"
#include "imaging/bmp_file.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using namespace e2e;

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;
constexpr std::uint32_t kBlack = 0x000000;
constexpr const char* kLaunchRequestFile = "QuelmLaunch.dat";
constexpr const char* kWineSessionParameters = "Software\\Wine\\Temporary System Parameters";

// The data folder as the studio's command line names it: quoted, without the
// final backslash, which would escape the closing quote.
std::string folderArgument(const DataFolder& data) {
    std::string folder = data.path();
    folder.pop_back();
    return "\"" + folder + "\"";
}

// A saved show of four slides of one second each, which the screen saver
// would write to: slide 2 is a JPEG it would convert, every picture is to be
// fitted to the screen and written back, and the caption strip invites F12.
struct FourSlides {
    DataFolder data;
    static constexpr std::uint32_t kColours[] = {kRed, kGreen, kBlue, kYellow};

    FourSlides() {
        data.writeShowSettings({{3, "Press F12 for more"}, {33, "0"}, {39, "Go"}});
        for (int n = 1; n <= 4; ++n) {
            const ssaver::Bitmap picture = solidPicture(200, 150, kColours[n - 1]);
            if (n == 2)
                writeBytes(data.file(slideName(n, ".jpg")), jpegBytes(picture));
            else
                ssaver::writeBmpFile(data.file(slideName(n, ".bmp")), picture);
            data.writeDescriptor(n, {"1", "128", "40", "", ""});
        }
    }
};

// What the play could leave behind: every byte of the data folder, the
// Windows directory's files, the user's and the machine's software registry.
SystemSnapshot takeSnapshot(const DataFolder& data) {
    SystemSnapshot snapshot;
    snapshotFileContents(data.path(), snapshot);
    snapshotFileTimes(windowsFolder(), snapshot);
    snapshotRegistry(HKEY_CURRENT_USER, "HKCU", "", snapshot);
    snapshotRegistry(HKEY_LOCAL_MACHINE, "HKLM", "Software", snapshot);
    // Wine keeps the system parameters set for the session only (the
    // screen-saver-running flag among them) in a volatile key of its own
    // settings, its stand-in for Windows' memory, which the comparison passes
    // over with the rest of Wine's own state: the flag is checked apart.
    return snapshot;
}

// The screen-saver-running flag, as Wine keeps it for the session ("none"
// before anything set it). The system's own query answers from each
// process's memory under Wine, so only this shows another process's flag.
std::string screenSaverRunning() {
    char value[16] = "";
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_CURRENT_USER, (std::string(kWineSessionParameters) + "\\Control Panel\\Desktop").c_str(),
                     "WINE_ScreenSaverRunning", RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return "none";
    return value;
}

// A visible top-level window of the studio's process of that class.
HWND studioWindowOfClass(StudioDriver& studio, const std::string& className) {
    for (HWND window : processWindows(studio.run().processId()))
        if (windowClass(window) == className && IsWindowVisible(window)) return window;
    return nullptr;
}

HWND waitForStudioWindow(StudioDriver& studio, const std::string& className, int timeoutMs = 15000) {
    HWND found = nullptr;
    waitFor([&] { return (found = studioWindowOfClass(studio, className)) != nullptr; }, timeoutMs);
    return found;
}

bool cursorShowing() {
    CURSORINFO cursor{};
    cursor.cbSize = sizeof cursor;
    return GetCursorInfo(&cursor) && (cursor.flags & CURSOR_SHOWING) != 0;
}

// An item of the studio's Play menu, by its mnemonic, with the keyboard.
void playMenu(char item) {
    pressKey('Y', true);
    Sleep(static_cast<DWORD>(timeLimitMs(300)));
    pressKey(static_cast<WORD>(item));
}

enum class Ending { Key, F12, Mouse };

void endBy(Ending ending) {
    switch (ending) {
    case Ending::Key: pressKey('Q'); return;
    case Ending::F12: pressKey(VK_F12); return;
    case Ending::Mouse:
        moveMouseBy(1, 0);  // the first move after the start only records a position
        Sleep(150);
        moveMouseBy(6, 0);
        return;
    }
}

}  // namespace

TEST_CASE("studio: Play shows the saved show full screen as the screen saver does and leaves everything as it was") {
    struct Case {
        const char* name;
        int row;            // the slide selected, from 0
        bool fromSelected;  // Shift+F5, else F5
        std::vector<std::uint32_t> order;
        Ending ending;
    };
    const Case cases[] = {
        {"F5 from slide 1, each slide at its time; a key ends it", 0, false, {kRed, kGreen, kBlue, kYellow, kRed},
         Ending::Key},
        {"Shift+F5 on slide 4 starts with slide 4 and goes round to 1; F12 ends it without a request", 3, true,
         {kYellow, kRed, kGreen}, Ending::F12},
        {"F5 with slide 3 selected still starts at slide 1; the mouse ends it", 2, false, {kRed, kGreen},
         Ending::Mouse},
    };
    const int cx = GetSystemMetrics(SM_CXSCREEN) / 2, cy = GetSystemMetrics(SM_CYSCREEN) / 2;
    // Wine's desktop keeps its taskbar hidden; show it, as a Windows desktop would.
    HWND tray = taskbarWindow();
    REQUIRE(tray != nullptr);
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        FourSlides show;
        StudioDriver studio(show.data.path(), folderArgument(show.data));
        REQUIRE(studio.waitForRows(4));
        const std::string title = studio.title();
        if (c.row > 0) studio.clickRow(c.row);
        moveMouseTo(cx, cy);
        ShowWindow(tray, SW_SHOWNOACTIVATE);
        REQUIRE(waitFor([&] { return IsWindowVisible(tray) != FALSE; }, 2000));
        const SystemSnapshot before = takeSnapshot(show.data);
        REQUIRE(screenSaverRunning() != "1");

        const double started = nowMs();  // no slide is on the screen before the play
        if (c.fromSelected)
            pressKeyWith(VK_SHIFT, VK_F5);
        else
            pressKey(VK_F5);
        HWND window = waitForStudioWindow(studio, "TfrmFullScreen");
        REQUIRE(window != nullptr);
        CHECK(windowCaption(window) == kShowCaption);
        CHECK(coversPrimaryScreen(window));
        CHECK(isTopmost(window));
        std::vector<Arrival> arrivals;
        for (std::uint32_t expected : c.order) {
            CAPTURE(arrivals.size());
            const double absentAt = arrivals.empty() ? started : arrivals.back().seenFromMs;
            const Arrival arrival = waitForColour(cx, cy, expected, absentAt, 8000);
            REQUIRE(arrival.seen());
            arrivals.push_back(arrival);
        }
        for (std::size_t k = 1; k < arrivals.size(); ++k) {
            CAPTURE(k);
            CHECK(longestBetween(arrivals[k - 1], arrivals[k]) >= 950);
            CHECK(shortestBetween(arrivals[k - 1], arrivals[k]) <= 3000);
        }
        CHECK_FALSE(IsWindowVisible(tray));
        CHECK_FALSE(cursorShowing());
        CHECK(screenSaverRunning() == "1");
        CHECK_FALSE(IsWindowEnabled(studio.window()));

        endBy(c.ending);
        CHECK(waitFor([&] { return !IsWindow(window); }, 8000));
        CHECK(studio.run().running());
        CHECK(waitFor([&] { return IsWindowEnabled(studio.window()) != FALSE; }, 2000));
        CHECK(IsWindowVisible(tray));
        CHECK(cursorShowing());
        CHECK(screenSaverRunning() == "0");
        CHECK(studio.title() == title);
        CHECK_FALSE(exists(show.data.file(kLaunchRequestFile)));
        CHECK(snapshotDifferences(before, takeSnapshot(show.data)) == "");

        pressKey(VK_F4, true);
        CHECK(studio.run().waitExit(15000) == std::optional<DWORD>(0));
    }
}

TEST_CASE("studio: Play with unsaved changes saves them first and plays the show as the list shows it") {
    FourSlides show;
    StudioDriver studio(show.data.path(), folderArgument(show.data));
    REQUIRE(studio.waitForRows(4));
    const std::string title = studio.title();
    // Slide 4 to the front: unsaved, the saved show still starts with slide 1.
    studio.clickRow(3);
    for (int n = 0; n < 3; ++n) {
        pressKey(VK_UP, true);
        Sleep(static_cast<DWORD>(timeLimitMs(200)));
    }
    REQUIRE(waitFor([&] { return studio.title() != title; }, 10000));
    const int cx = GetSystemMetrics(SM_CXSCREEN) / 2, cy = GetSystemMetrics(SM_CYSCREEN) / 2;
    moveMouseTo(cx, cy);

    const double started = nowMs();
    pressKey(VK_F5);
    HWND window = waitForStudioWindow(studio, "TfrmFullScreen", 60000);
    REQUIRE(window != nullptr);
    CHECK(studio.title() == title);  // saved
    const Arrival first = waitForColour(cx, cy, kYellow, started, 8000);
    REQUIRE(first.seen());
    CHECK(waitForColour(cx, cy, kRed, first.seenFromMs, 8000).seen());
    endBy(Ending::Key);
    CHECK(waitFor([&] { return !IsWindow(window); }, 8000));
    pressKey(VK_F4, true);
    CHECK(studio.run().waitExit(15000) == std::optional<DWORD>(0));
}

TEST_CASE("studio: the screen-saver list's view shows what the screen saver's /p shows") {
    // The display properties' monitor picture, for the screen saver's own /p:
    // above the studio's windows, clear of the view.
    constexpr RECT kHostPlace{860, 620, 1012, 732};
    constexpr std::uint32_t kHostRgb = 0x808080;
    struct Case {
        const char* name;
        bool picture;   // Preview.bmp
        bool iconFile;  // Ocean.ico, named after the screen saver
        bool viewClosed;  // else the studio closes with the view drawing
    };
    const Case cases[] = {
        {"Preview.bmp, its top-left part", true, true, true},
        {"the show's icon file bouncing", false, true, true},
        {"no icon file: the program's own icon bouncing; the studio closes with it", false, false, false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        SaverInstall saver("Ocean.scr");
        DataFolder data;
        data.writeMinimalShow();
        saver.writeIni({{"Path", data.path()}});
        ssaver::Bitmap picture(200, 150);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                std::uint8_t* p = picture.row(y) + 3 * x;
                p[0] = static_cast<std::uint8_t>(x * 5 + 1);
                p[1] = static_cast<std::uint8_t>(y * 7 + 2);
                p[2] = static_cast<std::uint8_t>((x ^ y) * 3);
            }
        if (c.picture) ssaver::writeBmpFile(data.file("Preview.bmp"), picture);
        if (c.iconFile) writeBytes(data.file("Ocean.ico"), iconFileBytes(0x00FF00, 0xFF00FF));

        HostWindow host(kHostPlace, true, RGB(128, 128, 128));
        SetWindowPos(host.handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        RunningSaver preview(saver.exePath(), host.previewArguments());
        REQUIRE(waitFor([&] { return captureScreen().countNot(kHostRgb, kHostPlace) > 2000; }, 10000));

        StudioDriver studio(data.path(), folderArgument(data));
        REQUIRE(studio.waitForRows(1));
        playMenu('L');
        HWND view = waitForStudioWindow(studio, "SSaverStudioSaverList");
        REQUIRE(view != nullptr);
        HWND screen = nullptr;
        waitFor([&] { return (screen = findVisibleDescendant(view, "SSaverStudioSaverListScreen")) != nullptr; }, 5000);
        REQUIRE(screen != nullptr);
        const POINT origin = clientOrigin(screen);
        const SIZE size = clientSize(screen);
        REQUIRE(size.cx == 152);
        REQUIRE(size.cy == 112);
        const RECT place{origin.x, origin.y, origin.x + 152, origin.y + 112};
        // A pixel of the view's screen and the one at the same place in /p's host.
        const auto same = [&](const Screenshot& shot, int x, int y) {
            return shot.at(place.left + x, place.top + y) == shot.at(kHostPlace.left + x, kHostPlace.top + y);
        };
        if (c.picture) {
            CHECK(waitFor(
                [&] {
                    const Screenshot shot = captureScreen();
                    for (int y = 0; y < 112; ++y)
                        for (int x = 0; x < 152; ++x)
                            if (!same(shot, x, y)) return false;
                    return true;
                },
                10000));
            const Screenshot shot = captureScreen();
            const std::uint8_t* p = picture.row(111) + 3 * 151;
            CHECK(shot.at(place.right - 1, place.bottom - 1) ==
                  (std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0]));
        } else {
            // Both icons on the one path from (60, 40), over black, the same 32 x 32 pixels.
            int frame = 0, moves = 0;
            POINT last{-1, -1};
            for (int sample = 0; sample < 10; ++sample) {
                CAPTURE(sample);
                Sleep(60);
                // A capture may land between a frame's erase and its draw, in
                // either window: a few tries find one with both frames whole.
                Screenshot shot = captureScreen();
                for (int tries = 1; tries < 5; ++tries) {
                    const auto whole = [&](const RECT& area) {
                        const auto bounds = boundsNot(shot, kBlack, area);
                        return bounds && bounds->right - bounds->left == 32 && bounds->bottom - bounds->top == 32;
                    };
                    if (whole(place) && whole(kHostPlace)) break;
                    Sleep(5);
                    shot = captureScreen();
                }
                const auto ours = boundsNot(shot, kBlack, place);
                const auto theirs = boundsNot(shot, kBlack, kHostPlace);
                REQUIRE(ours.has_value());
                REQUIRE(theirs.has_value());
                CHECK(ours->right - ours->left == 32);
                CHECK(ours->bottom - ours->top == 32);
                CHECK(shot.countNot(kBlack, place) == shot.countNot(kBlack, kHostPlace));
                int differing = 0;
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x)
                        if (shot.at(ours->left + x, ours->top + y) != shot.at(theirs->left + x, theirs->top + y))
                            ++differing;
                CHECK(differing == 0);
                const POINT at{ours->left - place.left, ours->top - place.top};
                const int k = nextFrameAt(at, frame);
                REQUIRE(k >= 0);
                frame = k;
                if (at.x != last.x || at.y != last.y) ++moves;
                last = at;
            }
            CHECK(moves >= 5);
        }
        host.hide();
        CHECK(preview.waitExit(5000).has_value());
        if (c.viewClosed) {
            // Closed, the view's preview stops with its screen hidden.
            SendMessageA(view, WM_CLOSE, 0, 0);
            CHECK(waitFor([&] { return !IsWindowVisible(view); }, 5000));
            CHECK(studio.run().running());
        }
        PostMessageA(studio.window(), WM_CLOSE, 0, 0);
        CHECK(studio.run().waitExit(15000) == std::optional<DWORD>(0));
    }
}

TEST_CASE("studio: the settings dialog opens as /c opens it, for the show's data folder, and writes nothing") {
    DataFolder data;
    data.writeMinimalShow();
    const std::string description = "Waves and gulls.";
    writeBytes(data.file("Settings.txt"), description);
    StudioDriver studio(data.path(), folderArgument(data));
    REQUIRE(studio.waitForRows(1));
    const SystemSnapshot before = takeSnapshot(data);

    playMenu('E');
    HWND dialog = waitForStudioWindow(studio, "TfrmConfig");
    REQUIRE(dialog != nullptr);
    CHECK(GetWindow(dialog, GW_OWNER) == studio.window());
    CHECK_FALSE(IsWindowEnabled(studio.window()));
    HWND box = nullptr;
    for (HWND edit : findDescendants(dialog, "Edit"))
        if (IsWindowVisible(edit)) box = edit;
    REQUIRE(box != nullptr);
    char text[256] = "";
    SendMessageA(box, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    CHECK(std::string(text).rfind(description, 0) == 0);
    CHECK(clientSize(dialog).cy == 433);  // the height with a description
    // OK stores the volume for the studio's plays, not in the Windows directory.
    HWND ok = findDescendantWithText(dialog, "Button", "&Ok");
    REQUIRE(ok != nullptr);
    const SIZE okSize = clientSize(ok);
    clickAt(ok, okSize.cx / 2, okSize.cy / 2);
    CHECK(waitFor([&] { return !IsWindow(dialog); }, 5000));
    CHECK(waitFor([&] { return IsWindowEnabled(studio.window()) != FALSE; }, 2000));
    CHECK(snapshotDifferences(before, takeSnapshot(data)) == "");
    pressKey(VK_F4, true);
    CHECK(studio.run().waitExit(15000) == std::optional<DWORD>(0));
}

TEST_SUITE("monitors") {

TEST_CASE("studio: Play switches the display mode and covers the other monitors as the show does, then puts the mode back") {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    REQUIRE_MESSAGE(GetSystemMetrics(SM_CMONITORS) >= 2, "this suite needs the dual desktop, whose modes can change");
    REQUIRE(width != 800);
    struct Case {
        const char* line;  // DisplayMode
        int showWidth, showHeight;
    };
    const Case cases[] = {{"1", 800, 600}, {"", width, height}};
    for (const Case& c : cases) {
        CAPTURE(std::string(c.line));
        DataFolder data;
        data.writeSolidBitmap(1, 64, 48, 0x0000FF);
        data.writeDescriptor(1, {"5", "128", "40", "", ""});
        data.writeShowSettings({{34, c.line}, {49, "255"}, {50, "128"}});
        StudioDriver studio(data.path(), folderArgument(data));
        REQUIRE(studio.waitForRows(1));
        moveMouseTo(100, 100);
        pressKey(VK_F5);
        HWND window = waitForStudioWindow(studio, "TfrmFullScreen");
        REQUIRE(window != nullptr);
        RECT r{};
        waitFor(
            [&] {
                GetWindowRect(window, &r);
                return GetSystemMetrics(SM_CXSCREEN) == c.showWidth && r.right - r.left == c.showWidth &&
                       r.bottom - r.top == c.showHeight;
            },
            3000);
        CHECK(GetSystemMetrics(SM_CXSCREEN) == c.showWidth);
        CHECK(GetSystemMetrics(SM_CYSCREEN) == c.showHeight);
        CHECK(r.right - r.left == c.showWidth);
        CHECK(r.bottom - r.top == c.showHeight);
        CHECK(waitFor([&] { return studioWindowOfClass(studio, "TfrmBlank") != nullptr; }, 3000));
        pressKey(VK_ESCAPE);
        CHECK(waitFor([&] { return !IsWindow(window); }, 8000));
        CHECK(waitFor([&] { return GetSystemMetrics(SM_CXSCREEN) == width; }, 3000));
        CHECK(GetSystemMetrics(SM_CYSCREEN) == height);
        CHECK(studioWindowOfClass(studio, "TfrmBlank") == nullptr);
        CHECK(studio.run().running());
        pressKey(VK_F4, true);
        CHECK(studio.run().waitExit(15000) == std::optional<DWORD>(0));
    }
}

}  // TEST_SUITE
