// The settings dialog in this process, over the system's real mixer: Wine keeps
// the master volume per process, so only here can a test read what the dialog's
// slider does to it while the dialog lives and after it is gone.
#include "win32/win32_settings_dialog.h"

#include "settings_dialog_fixture.h"

#include <doctest/doctest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

using namespace ssaver;
using win32::Application;
using win32::Win32SettingsDialog;
using win32::Win32AudioMixer;
using testing::DialogData;
using testing::findChild;
using testing::pressKeyOn;
using testing::settled;

namespace {

constexpr const char* kIniName = "ssaver_dialog_volume_test.ini";

}  // namespace

TEST_CASE("settings dialog: the master volume follows the slider and comes back when the dialog goes") {
    Win32AudioMixer probe;
    REQUIRE(probe.deviceCount() > 0);

    // What the dialog writes once it is open: a level, the level it reads (at
    // creation and again once active), or nothing.
    enum class Opening { Writes, WritesWhatItReads, Untouched };
    struct Case {
        const char* name;
        const char* soundMode;
        const char* stored;
        Opening opening;
        int written;        // the level written at opening, for Opening::Writes
        int afterKeys;      // after Home and three Right presses on the slider (-1: no slider)
        const char* saved;  // the ini's Volume line after OK
    };
    const Case cases[] = {
        {"another mode with a stored volume", "2", "30000", Opening::Writes, 30000, 3, "Volume=3"},
        {"another mode, stored volume out of range", "2", "70000", Opening::Writes, 65535, 3, "Volume=3"},
        {"another mode without a stored volume", "2", "", Opening::WritesWhatItReads, -1, 3, "Volume=3"},
        {"mode 0: silent while open", "0", "30000", Opening::Writes, 0, -1, "Volume=0"},
        {"mode 1: the system's volume untouched", "1", "30000", Opening::Untouched, -1, -1, "Volume=30000"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        setMasterVolume(probe, 20000);
        const int start = getMasterVolume(probe);
        const int startSettled = settled(probe, start);
        const int openLevel = c.opening == Opening::Writes              ? settled(probe, c.written)
                              : c.opening == Opening::WritesWhatItReads ? settled(probe, startSettled)
                                                                        : start;
        const int homeLevel = settled(probe, 0);
        const int keysLevel = c.afterKeys >= 0 ? settled(probe, c.afterKeys) : -1;
        setMasterVolume(probe, 20000);
        REQUIRE(getMasterVolume(probe) == start);  // the system settles a level the same way each time
        DialogData data(kIniName, c.soundMode, c.stored);
        Application application(GetModuleHandleA(nullptr), "config test");
        {
            auto dialog = std::make_unique<Win32SettingsDialog>(application, kIniName, nullptr);
            dialog->show();
            application.processMessages();
            CHECK(getMasterVolume(probe) == openLevel);

            HWND slider = findChild(dialog->hwnd(), TRACKBAR_CLASSA);
            REQUIRE(slider);
            CHECK((IsWindowVisible(slider) != FALSE) == (c.afterKeys >= 0));
            if (c.afterKeys >= 0) {
                SetFocus(slider);
                pressKeyOn(application, slider, VK_HOME);
                CHECK(getMasterVolume(probe) == homeLevel);
                for (int i = 0; i < 3; ++i) pressKeyOn(application, slider, VK_RIGHT);
                CHECK(SendMessageA(slider, TBM_GETPOS, 0, 0) == c.afterKeys);
                CHECK(getMasterVolume(probe) == keysLevel);
            }
            SendMessageA(findChild(dialog->hwnd(), "Button"), BM_CLICK, 0, 0);
            application.processMessages();  // takes the quit request OK posted
            CHECK(application.terminated());
        }
        // The level read at creation goes back.
        CHECK(getMasterVolume(probe) == (c.opening == Opening::Untouched ? start : startSettled));
        CHECK(data.iniText().find(std::string(c.saved) + "\r\n") != std::string::npos);
    }
}

TEST_CASE("settings dialog: the close box closes without storing, the volume comes back") {
    Win32AudioMixer probe;
    REQUIRE(probe.deviceCount() > 0);
    setMasterVolume(probe, 20000);
    const int start = getMasterVolume(probe);
    const int startSettled = settled(probe, start);
    const int endLevel = settled(probe, 65535);
    setMasterVolume(probe, 20000);
    REQUIRE(getMasterVolume(probe) == start);
    DialogData data(kIniName, "2", "30000");
    Application application(GetModuleHandleA(nullptr), "config test");
    {
        auto dialog = std::make_unique<Win32SettingsDialog>(application, kIniName, nullptr);
        dialog->show();
        application.processMessages();
        HWND slider = findChild(dialog->hwnd(), TRACKBAR_CLASSA);
        SetFocus(slider);
        pressKeyOn(application, slider, VK_END);
        CHECK(getMasterVolume(probe) == endLevel);
        PostMessageA(dialog->hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
        application.processMessages();
        CHECK(application.terminated());
    }
    CHECK(getMasterVolume(probe) == startSettled);
    CHECK(data.iniText().find("Volume=30000\r\n") != std::string::npos);
}
