/*
 * Asks the system for the executable's path and creates the window that takes notifications.
 */
#include "win32/system_paths.h"

namespace ssaver::win32 {

std::string thisModulePath() {
    char buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    // The returned length leaves out the terminator; a failed call gives 0 and so an empty string.
    return std::string(buffer, length);
}

UniqueWindow createNotifyWindow() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr))
        return UniqueWindow(window);
    return UniqueWindow(CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr));
}

}  // namespace ssaver::win32
