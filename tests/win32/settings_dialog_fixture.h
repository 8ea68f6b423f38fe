#pragma once
// What the in-process tests of the settings dialog's window share: a data
// folder with its ini in the Windows directory, the dialog's parts found by
// class, keys brought as the message loop brings them, and the levels the
// system settles on.
#include "base/file.h"
#include "show/music_and_volume.h"
#include "win32/application.h"
#include "win32/win32_audio_mixer.h"
#include "../unit/fakes/master_level_probe.h"

#include <windows.h>

#include <filesystem>
#include <string>

namespace ssaver::testing {

inline std::string windowsFolder() {
    char buffer[MAX_PATH];
    UINT n = GetWindowsDirectoryA(buffer, MAX_PATH);
    return std::string(buffer, n) + "\\";
}

// A data folder whose "Data.dat" has the given sound mode, and the ini of that
// name in the Windows directory pointing at it, with the stored volume unless
// it is empty. Both go when it does.
class DialogData {
public:
    DialogData(std::string iniName, const std::string& soundMode, const std::string& storedVolume)
        : iniName_(std::move(iniName)) {
        folder_ = std::filesystem::temp_directory_path() / ("ssaver-dialog-" + std::to_string(GetTickCount()));
        std::filesystem::create_directories(folder_);
        std::string settings;
        for (int line = 1; line <= 40; ++line) settings += (line == 24 ? soundMode : std::string()) + "\r\n";
        write((folder_ / "Data.dat").string(), settings);
        std::string ini = "[Data]\r\nPath=" + (folder_ / "").string() + "\r\n";
        if (!storedVolume.empty()) ini += "Volume=" + storedVolume + "\r\n";
        write(iniPath(), ini);
    }
    ~DialogData() {
        removeFile(iniPath());
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    DialogData(const DialogData&) = delete;
    DialogData& operator=(const DialogData&) = delete;

    std::string iniPath() const { return windowsFolder() + iniName_; }
    std::string iniText() const { return readWholeFile(iniPath()); }

private:
    static void write(const std::string& path, const std::string& text) {
        File out(path, File::Mode::CreateOrReplace);
        out.write(text.data(), text.size());
        out.close();
    }
    std::string iniName_;
    std::filesystem::path folder_;
};

struct ChildSearch {
    const char* className;
    HWND found;
};

inline BOOL CALLBACK matchChildByClass(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<ChildSearch*>(param);
    char name[64];
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpiA(name, search->className) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

// The first child window of `parent` (at any depth) of that class, or null.
inline HWND findChild(HWND parent, const char* className) {
    ChildSearch search{className, nullptr};
    EnumChildWindows(parent, matchChildByClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A key pressed on a control, as the message loop would bring it.
inline void pressKeyOn(win32::Application& application, HWND control, WPARAM key) {
    PostMessageA(control, WM_KEYDOWN, key, 1);
    PostMessageA(control, WM_KEYUP, key, 0xC0000001);
    application.processMessages();
}

// The level the master line reads after `value` is written to it: the system
// may keep a level one step lower, 32-bit Wine on most writes. It is a write,
// so a test learns these before it sets up its start.
inline int settled(win32::Win32AudioMixer& probe, int value) { return settledMasterLevel(probe, value); }

}  // namespace ssaver::testing
