/*
 * Answers the show's questions to Windows by direct API calls: screen sizes, monitors, display
 * mode, cursor, taskbar, and the password setting and its check. Neither class adds fields of its
 * own, so each call asks the system afresh. Where the password part cannot get an answer it
 * returns an empty optional, which the caller can tell from a real no.
 */
#include "win32/win32_show_system.h"

#include "win32/saver_password.h"
#include "win32/unique_handle.h"

#include <windows.h>

namespace ssaver::win32 {

int Win32ShowSystem::screenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int Win32ShowSystem::screenHeight() { return GetSystemMetrics(SM_CYSCREEN); }
int Win32ShowSystem::virtualScreenWidth() { return GetSystemMetrics(SM_CXVIRTUALSCREEN); }
int Win32ShowSystem::virtualScreenHeight() { return GetSystemMetrics(SM_CYVIRTUALSCREEN); }

namespace {
// `param` carries the address of the vector in monitors(); the enumeration ends before that call
// returns, so the local is still alive. A monitor whose data cannot be read is left out, and TRUE
// keeps the enumeration going.
BOOL CALLBACK collectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(monitor, &info)) {
        const RECT& r = info.rcMonitor;
        reinterpret_cast<std::vector<Rect>*>(param)->push_back({r.left, r.top, r.right, r.bottom});
    }
    return TRUE;
}
}  // namespace

std::vector<Rect> Win32ShowSystem::monitors() {
    std::vector<Rect> found;
    EnumDisplayMonitors(nullptr, nullptr, collectMonitor, reinterpret_cast<LPARAM>(&found));
    return found;
}

DisplayMode Win32ShowSystem::currentDisplayMode() {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    return {mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel, mode.dmDisplayFrequency, mode.dmFields};
}

bool Win32ShowSystem::changeDisplayMode(const DisplayMode& wanted) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    // The current mode is read first so that the members not set below keep its values; dmFields
    // then says which ones Windows takes.
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    mode.dmSize = sizeof mode;
    mode.dmFields = wanted.fields;
    mode.dmPelsWidth = wanted.width;
    mode.dmPelsHeight = wanted.height;
    mode.dmBitsPerPel = wanted.bitsPerPixel;
    mode.dmDisplayFrequency = wanted.frequency;
    // CDS_FULLSCREEN makes the change temporary: it is not stored in the registry as the user's
    // setting.
    return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

void Win32ShowSystem::setScreenSaverRunning(bool running) {
    UINT scratch = 0;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running ? TRUE : FALSE, &scratch, 0);
}

// The result is the system's display counter, not a flag: the cursor shows while it is 0 or more,
// so one hide at 1 gives 0 and leaves it visible.
int Win32ShowSystem::showCursor(bool show) { return ShowCursor(show ? TRUE : FALSE); }

void Win32ShowSystem::showTaskbar(bool show) {
    ShowWindow(FindWindowA("Shell_TrayWnd", nullptr), show ? SW_SHOWNORMAL : SW_HIDE);
}

std::uint32_t Win32PasswordSystem::platformId() {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;  // 148 bytes
    GetVersionExA(&version);
    return version.dwPlatformId;
}

std::optional<std::uint32_t> Win32PasswordSystem::readUsePassword() {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\desktop", 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    UniqueRegKey key(opened);
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    // Only a four-byte REG_DWORD counts; a value stored as a string gives nullopt, the same as a
    // missing one.
    if (RegQueryValueExA(key.get(), "ScreenSaveUsePassword", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                         &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return std::nullopt;
    return value;
}

std::optional<bool> Win32PasswordSystem::verifyPasswordDialog(std::uintptr_t owner) {
    // Held to the end of the function, so the library's code stays loaded while verify runs.
    const UniqueLibrary library = loadSystemLibrary("PASSWORD.CPL");
    if (!library) return std::nullopt;
    using VerifyScreenSavePwd = BOOL(WINAPI*)(HWND);
    auto verify = reinterpret_cast<VerifyScreenSavePwd>(
        reinterpret_cast<void*>(GetProcAddress(library.get(), "VerifyScreenSavePwd")));
    if (!verify) return std::nullopt;
    return verify(reinterpret_cast<HWND>(owner)) != FALSE;
}

}  // namespace ssaver::win32
