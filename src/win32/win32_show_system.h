#pragma once
// The system-wide services of the show on Win32, and the Windows 9x password
// check's access to the registry and "PASSWORD.CPL".
#include "show/saver_password_check.h"
#include "show/show_system.h"

namespace ssaver::win32 {

class Win32ShowSystem : public ShowSystem {
public:
    int screenWidth() override;
    int screenHeight() override;
    int virtualScreenWidth() override;
    int virtualScreenHeight() override;
    std::vector<Rect> monitors() override;
    DisplayMode currentDisplayMode() override;
    bool changeDisplayMode(const DisplayMode& mode) override;
    void setScreenSaverRunning(bool running) override;
    int showCursor(bool show) override;
    void showTaskbar(bool show) override;
};

class Win32PasswordSystem : public PasswordSystem {
public:
    std::uint32_t platformId() override;
    std::optional<std::uint32_t> readUsePassword() override;
    std::optional<bool> verifyPasswordDialog(std::uintptr_t owner) override;
};

}  // namespace ssaver::win32
