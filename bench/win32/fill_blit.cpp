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

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 26;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    HWND window = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window) return 1;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC memory = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!memory || !dib || !bits) return 1;
    HGDIOBJ original = SelectObject(memory, dib);
    HDC screen = GetDC(window);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);

    auto* pixels = static_cast<std::uint32_t*>(bits);
    const std::size_t count = static_cast<std::size_t>(width) * height;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < frames; ++k) {
        const std::uint32_t colour = static_cast<std::uint32_t>(k * 9) * 0x010101u;
        for (std::size_t i = 0; i < count; ++i) pixels[i] = colour;
        BitBlt(screen, 0, 0, width, height, memory, 0, 0, SRCCOPY);
        GdiFlush();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("frames=%d ms=%.1f\n", frames, ms);
    ReleaseDC(window, screen);
    SelectObject(memory, original);
    DeleteObject(dib);
    DeleteDC(memory);
    DestroyWindow(window);
    return 0;
}
