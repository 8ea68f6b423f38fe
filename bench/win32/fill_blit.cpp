// The floor of a transition on the screen: a full-screen window, a 32-bit DIB
// section of its size, and a loop that fills the whole DIB with a new colour and
// blits all of it, as many times as a transition has frames. Nothing else is
// drawn, so its time is what the display path alone costs. Built and run under
// Wine by bench/screen.sh.
//
//   fill_blit.exe FRAMES      prints: frames=<n> ms=<wall time of the loop>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "screen_dib.h"

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 26;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    HWND window = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window) return 1;
    const ScreenDib canvas(width, height);
    if (!canvas.ok()) return 1;
    HDC screen = GetDC(window);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);

    std::uint32_t* pixels = canvas.pixels();
    const std::size_t count = canvas.count();
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < frames; ++k) {
        const std::uint32_t colour = static_cast<std::uint32_t>(k * 9) * 0x010101u;
        for (std::size_t i = 0; i < count; ++i) pixels[i] = colour;
        canvas.blitTo(screen);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("frames=%d ms=%.1f\n", frames, ms);
    ReleaseDC(window, screen);
    DestroyWindow(window);
    return 0;
}
