// The floor of a show's first slide on the screen: a bare full-screen window
// whose 32-bit DIB of the screen's size is filled with colour A before the
// window shows and blitted once as soon as it has. Nothing is read or drawn
// after the window appears, so the time from its mapping to colour A on the
// screen is what the display path alone costs for a first picture. Under Wine
// here nearly all of it is that first blit, Wine's first write into the new
// window's surface: about 100-140 ms at 3840x2160, where the same blit again
// takes 2-3 ms and a one-pixel blit before it changes nothing. Colour B follows
// a moment later, so a sampler waiting for a change of picture ends.
// Built and run under Wine by bench/screen.sh.
//
//   first_paint.exe RRGGBB_A RRGGBB_B      prints: first_blit_ms=<the blit's own time>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "screen_dib.h"

namespace {

void fill(std::uint32_t* pixels, std::size_t count, const char* rrggbb) {
    const auto colour = static_cast<std::uint32_t>(std::strtoul(rrggbb, nullptr, 16));
    for (std::size_t i = 0; i < count; ++i) pixels[i] = colour;
}

// Handles messages for `ms`, the way a show's window waits between slides.
void pumpFor(int ms) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    while (static_cast<int>(end - GetTickCount()) > 0) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // No background brush, and the default procedure only validates a paint: the
    // one blit is all that is ever drawn.
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "FirstPaintFloor";
    if (!RegisterClassA(&windowClass)) return 1;
    HWND window = CreateWindowExA(WS_EX_TOPMOST, windowClass.lpszClassName, "", WS_POPUP, 0, 0, width, height,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window) return 1;
    const ScreenDib canvas(width, height);
    if (!canvas.ok()) return 1;
    fill(canvas.pixels(), canvas.count(), argv[1]);

    ShowWindow(window, SW_SHOW);
    HDC screen = GetDC(window);
    const auto start = std::chrono::steady_clock::now();
    canvas.blitTo(screen);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    pumpFor(500);
    fill(canvas.pixels(), canvas.count(), argv[2]);
    canvas.blitTo(screen);
    pumpFor(500);
    std::printf("first_blit_ms=%.1f\n", ms);
    ReleaseDC(window, screen);
    DestroyWindow(window);
    return 0;
}
