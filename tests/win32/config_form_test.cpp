// The settings dialog in this process, over the system's real mixer: Wine keeps
// the master volume per process, so only here can a test read what the dialog's
// slider does to it while the dialog lives and after it is gone.
#include "win32/config_form.h"

#include "base/file.h"
#include "show/music_and_volume.h"
#include "../unit/fakes/master_level_probe.h"
#include "win32/application.h"
#include "win32/win32_audio_mixer.h"

#include <doctest/doctest.h>

#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace ssaver;
using win32::Application;
using win32::Win32SettingsDialog;
using win32::Win32AudioMixer;

namespace {

constexpr const char* kIniName = "ssaver_config_form_test.ini";

std::string windowsFolder() {
    char buffer[MAX_PATH];
    UINT n = GetWindowsDirectoryA(buffer, MAX_PATH);
    return std::string(buffer, n) + "\\";
}

void writeText(const std::string& path, const std::string& text) {
    File out(path, File::Mode::CreateOrReplace);
    out.write(text.data(), text.size());
    out.close();
}

// A data folder with "Data.dat" of the given sound mode, and the ini pointing at it.
class DialogData {
public:
    DialogData(const std::string& soundMode, const std::string& storedVolume) {
        folder_ = std::filesystem::temp_directory_path() / ("ssaver-config-" + std::to_string(GetTickCount()));
        std::filesystem::create_directories(folder_);
        std::string settings;
        for (int line = 1; line <= 40; ++line) settings += (line == 24 ? soundMode : std::string()) + "\r\n";
        writeText((folder_ / "Data.dat").string(), settings);
        std::string ini = "[Data]\r\nPath=" + (folder_ / "").string() + "\r\n";
        if (!storedVolume.empty()) ini += "Volume=" + storedVolume + "\r\n";
        writeText(iniPath(), ini);
    }
    ~DialogData() {
        removeFile(iniPath());
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    static std::string iniPath() { return windowsFolder() + kIniName; }
    std::string iniText() const { return readWholeFile(iniPath()); }

private:
    std::filesystem::path folder_;
};

struct ChildSearch {
    const char* className;
    HWND found;
};

BOOL CALLBACK matchChild(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<ChildSearch*>(param);
    char name[64];
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpiA(name, search->className) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

HWND findChild(HWND parent, const char* className) {
    ChildSearch search{className, nullptr};
    EnumChildWindows(parent, matchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A key pressed on a control, as the message loop would bring it.
void pressKeyOn(Application& application, HWND control, WPARAM key) {
    PostMessageA(control, WM_KEYDOWN, key, 1);
    PostMessageA(control, WM_KEYUP, key, 0xC0000001);
    application.processMessages();
}

// The level as the sound server keeps it may come back one lower.
// The level the master line reads after `value` is written to it: the system
// may keep a level one step lower, 32-bit Wine on most writes. It is a write,
// so a test learns these before it sets up its start.
int settled(Win32AudioMixer& probe, int value) { return testing::settledMasterLevel(probe, value); }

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
        CAPTURE(c.name);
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
        DialogData data(c.soundMode, c.stored);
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
    DialogData data("2", "30000");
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
