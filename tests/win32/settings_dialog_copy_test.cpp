// The copy of the settings dialog that a show's maker sees, over the
// system's real mixer: whatever the show's sound mode, the copy's slider
// moves without the master volume, which stays as it was while the copy
// lives and after it is gone.
#include "win32/win32_settings_dialog.h"

#include "settings_dialog_fixture.h"

#include <doctest/doctest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

using namespace ssaver;
using win32::Win32AudioMixer;
using win32::Win32SettingsDialog;
using testing::findChild;

TEST_CASE("settings dialog copy: shows the content it is given and leaves the master volume alone") {
    Win32AudioMixer probe;
    REQUIRE(probe.deviceCount() > 0);
    HWND parent = CreateWindowExA(0, "STATIC", "maker", WS_POPUP, 0, 0, 400, 500, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    REQUIRE(parent);
    struct Case {
        const char* name;
        int soundMode;
        bool sliderShown;
    };
    const Case cases[] = {{"silent", 0, false}, {"left alone", 1, false}, {"the user's level", 2, true}};
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        setMasterVolume(probe, 20000);
        const int start = getMasterVolume(probe);
        SettingsDialogContent content;
        content.texts = SettingsDialogContent::Texts{"Ocean", "Loudness", "&Fine"};
        content.showSettings = SettingsDialogContent::ShowSettings{"", "Our web site", "", "", c.soundMode};
        {
            Win32SettingsDialog copy(parent, 10, 20, content);
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            CHECK(GetParent(copy.hwnd()) == parent);
            CHECK_FALSE(IsWindowEnabled(copy.hwnd()));
            CHECK(win32::windowText(copy.hwnd()) == "Ocean");
            CHECK(win32::windowText(findChild(copy.hwnd(), "Button")) == "&Fine");
            HWND slider = findChild(copy.hwnd(), TRACKBAR_CLASSA);
            REQUIRE(slider);
            // The parent is never shown: the slider's own style says whether the copy shows it.
            CHECK(((GetWindowLongA(slider, GWL_STYLE) & WS_VISIBLE) != 0) == c.sliderShown);
            CHECK(getMasterVolume(probe) == start);
            SendMessageA(slider, TBM_SETPOS, TRUE, 65535);
            CHECK(getMasterVolume(probe) == start);
        }
        CHECK(getMasterVolume(probe) == start);
    }
    DestroyWindow(parent);
}
