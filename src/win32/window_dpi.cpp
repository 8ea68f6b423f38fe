/*
 * Finds the DPI to scale a window for: the window's own where the system can tell it, otherwise
 * that of the screen, and the design DPI as the last resort.
 */
#include "win32/window_dpi.h"

#include "base/device_pixels.h"
#include "win32/unique_handle.h"

namespace ssaver::win32 {

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// Looked up once: older systems lack the function, and the program must still start there.
GetDpiForWindowFunction getDpiForWindow() {
    static const GetDpiForWindowFunction function = [] {
        HMODULE user32 = GetModuleHandleA("user32.dll");
        return user32 ? reinterpret_cast<GetDpiForWindowFunction>(
                                 reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")))
                      : nullptr;
    }();
    return function;
}

int screenDpi() {
    // A null window gives the device context of the whole screen.
    WindowDc screen(nullptr);
    const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

int windowDpi(HWND window) {
    // A null window, a missing function or an answer of 0 all fall through to the screen's DPI.
    if (GetDpiForWindowFunction function = getDpiForWindow(); function && window) {
        if (const UINT dpi = function(window); dpi > 0) return static_cast<int>(dpi);
    }
    return screenDpi();
}

}  // namespace ssaver::win32
