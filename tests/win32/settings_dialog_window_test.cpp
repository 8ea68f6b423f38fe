// The settings dialog's window in this process, for what only the real system
// shows: the end of a session and the master volume, a part that cannot be made,
// a move to a monitor of another DPI, and another window of the program taking
// the dialog's place.
#include "win32/win32_settings_dialog.h"

#include "settings_dialog_fixture.h"

#include <doctest/doctest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

using namespace ssaver;
using win32::Application;
using win32::Win32AudioMixer;
using win32::Win32SettingsDialog;
using testing::findChild;
using testing::pressKeyOn;
using testing::settled;

namespace {

constexpr const char* kIniName = "ssaver_dialog_window_test.ini";

// Sound mode 2 with a stored volume, in this test's own ini.
struct DialogData : testing::DialogData {
    DialogData() : testing::DialogData(kIniName, "2", "30000") {}
};

// A child's rectangle in its dialog's client coordinates.
RECT placeIn(HWND dialog, HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

SIZE clientSizeOf(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    return {r.right, r.bottom};
}

// A plain visible top-level window of this thread.
HWND makeTopLevel(HWND owner = nullptr) {
    HWND window = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, owner, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    REQUIRE(window != nullptr);
    return window;
}

// While it lives, the system refuses to make a window of one class on this thread.
class RefusedClass {
public:
    explicit RefusedClass(const char* className) {
        refused() = className;
        hook_ = SetWindowsHookExA(WH_CBT, refuse, nullptr, GetCurrentThreadId());
    }
    ~RefusedClass() { UnhookWindowsHookEx(hook_); }

private:
    static std::string& refused() {
        static std::string name;
        return name;
    }
    static LRESULT CALLBACK refuse(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            char name[64] = {};
            GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
            if (lstrcmpiA(name, refused().c_str()) == 0) return 1;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK hook_;
};

}  // namespace

TEST_CASE("settings dialog: the end of a session puts the master volume back before it answers, and only once") {
    Win32AudioMixer probe;
    REQUIRE(probe.deviceCount() > 0);
    setMasterVolume(probe, 20000);
    const int start = getMasterVolume(probe);
    const int startSettled = settled(probe, start);
    const int endLevel = settled(probe, 65535);
    const int laterLevel = settled(probe, 12345);
    setMasterVolume(probe, 20000);
    REQUIRE(getMasterVolume(probe) == start);
    DialogData data;
    Application application(GetModuleHandleA(nullptr), "config test");
    {
        auto dialog = std::make_unique<Win32SettingsDialog>(application, kIniName, nullptr);
        dialog->show();
        application.processMessages();
        HWND slider = findChild(dialog->hwnd(), TRACKBAR_CLASSA);
        SetFocus(slider);
        pressKeyOn(application, slider, VK_END);
        REQUIRE(getMasterVolume(probe) == endLevel);
        // A session end that another program cancelled changes nothing.
        SendMessageA(dialog->hwnd(), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
        CHECK(getMasterVolume(probe) == endLevel);
        SendMessageA(dialog->hwnd(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        CHECK(getMasterVolume(probe) == startSettled);
        // The process goes on after all and the dialog ends the usual way: the
        // level somebody set meanwhile stays.
        setMasterVolume(probe, 12345);
        PostMessageA(dialog->hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
        application.processMessages();
        CHECK(application.terminated());
    }
    CHECK(getMasterVolume(probe) == laterLevel);
    CHECK(data.iniText().find("Volume=30000\r\n") != std::string::npos);
}

TEST_CASE("settings dialog: a part that cannot be made leaves the owner enabled and no dialog behind") {
    DialogData data;
    Application application(GetModuleHandleA(nullptr), "config test");
    HWND owner = makeTopLevel();
    for (const char* part : {TRACKBAR_CLASSA, "SSaverConfigPanel", "SSaverConfigPicture", "Edit"}) {
        const std::string name = part;
        CAPTURE(name);
        {
            RefusedClass refused(part);
            CHECK_THROWS(std::make_unique<Win32SettingsDialog>(application, kIniName, owner));
        }
        CHECK(IsWindowEnabled(owner));
        CHECK(FindWindowA("TfrmConfig", nullptr) == nullptr);
    }
    // Made whole, the dialog disables its owner for its life.
    {
        auto dialog = std::make_unique<Win32SettingsDialog>(application, kIniName, owner);
        CHECK_FALSE(IsWindowEnabled(owner));
    }
    DestroyWindow(owner);
}

TEST_CASE("settings dialog: a move to a monitor of another DPI scales every part, and back again exactly") {
    DialogData data;
    Application application(GetModuleHandleA(nullptr), "config test");
    auto dialog = std::make_unique<Win32SettingsDialog>(application, kIniName, nullptr);
    dialog->show();
    application.processMessages();
    HWND window = dialog->hwnd();
    REQUIRE(dialog->dpi() == 96);
    struct Row {
        int dpi;
        SIZE client;
        RECT slider, ok, picture;  // left, top, right, bottom in the client area
    };
    const Row rows[] = {
        {144, {491, 429}, {121, 380, 121 + 233, 380 + 38}, {369, 380, 369 + 113, 380 + 38}, {6, 6, 486, 366}},
        {120, {409, 358}, {101, 317, 101 + 194, 317 + 31}, {307, 317, 307 + 94, 317 + 31}, {5, 5, 405, 305}},
        {96, {327, 286}, {81, 253, 81 + 155, 253 + 25}, {246, 253, 246 + 75, 253 + 25}, {4, 4, 324, 244}},
    };
    for (const Row& row : rows) {
        CAPTURE(row.dpi);
        RECT suggested{100, 50, 100 + 600, 50 + 500};
        SendMessageA(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(row.dpi, row.dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        application.processMessages();
        CHECK(dialog->dpi() == row.dpi);
        CHECK(clientSizeOf(window).cx == row.client.cx);
        CHECK(clientSizeOf(window).cy == row.client.cy);
        RECT frame;
        GetWindowRect(window, &frame);
        CHECK(frame.left == suggested.left);
        CHECK(frame.top == suggested.top);
        auto same = [](const RECT& a, const RECT& b) {
            return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
        };
        CHECK(same(placeIn(window, findChild(window, TRACKBAR_CLASSA)), row.slider));
        CHECK(same(placeIn(window, findChild(window, "Button")), row.ok));
        CHECK(same(placeIn(window, findChild(window, "SSaverConfigPicture")), row.picture));
    }
}

TEST_CASE("settings dialog: when another window of the program takes its place, it takes the foreground back") {
    DialogData data;
    Application application(GetModuleHandleA(nullptr), "config test");
    auto dialog = std::make_unique<Win32SettingsDialog>(application, kIniName, nullptr);
    dialog->show();
    application.processMessages();
    HWND ok = findChild(dialog->hwnd(), "Button");
    REQUIRE(GetActiveWindow() == dialog->hwnd());
    REQUIRE(GetFocus() == ok);

    HWND other = makeTopLevel();
    SetActiveWindow(other);
    application.processMessages();
    CHECK(GetActiveWindow() == dialog->hwnd());
    CHECK(GetFocus() == ok);
    DestroyWindow(other);

    // A window the dialog owns (as its error box is) keeps the activation.
    HWND owned = makeTopLevel(dialog->hwnd());
    SetActiveWindow(owned);
    application.processMessages();
    CHECK(GetActiveWindow() == owned);
    DestroyWindow(owned);
    application.processMessages();
}
