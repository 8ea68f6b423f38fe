#pragma once
// The system-wide services the full-screen show uses and puts back: screen
// metrics, monitors, display modes, the screen-saver-running flag, the cursor
// display counter and the taskbar. The Win32 layer implements it; tests fake it.
#include "base/rect.h"

#include <cstdint>
#include <vector>

namespace ssaver {

// A display mode as the system reports it for the primary display.
struct DisplayMode {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t frequency = 0;
    std::uint32_t fields = 0;  // which of the values the system filled (DM_* bits)
    bool operator==(const DisplayMode&) const = default;
};

constexpr std::uint32_t kDmBitsPerPel = 0x00040000;
constexpr std::uint32_t kDmPelsWidth = 0x00080000;
constexpr std::uint32_t kDmPelsHeight = 0x00100000;
constexpr std::uint32_t kDmDisplayFrequency = 0x00400000;

class ShowSystem {
public:
    virtual ~ShowSystem() = default;

    virtual int screenWidth() = 0;   // SM_CXSCREEN: the primary monitor
    virtual int screenHeight() = 0;  // SM_CYSCREEN
    virtual int virtualScreenWidth() = 0;
    virtual int virtualScreenHeight() = 0;
    // Monitor rectangles in the system's order.
    virtual std::vector<Rect> monitors() = 0;

    virtual DisplayMode currentDisplayMode() = 0;
    // ChangeDisplaySettings with CDS_FULLSCREEN; true when the system reports success.
    virtual bool changeDisplayMode(const DisplayMode& mode) = 0;

    virtual void setScreenSaverRunning(bool running) = 0;
    // ShowCursor: returns the new display counter.
    virtual int showCursor(bool show) = 0;
    // The taskbar window ("Shell_TrayWnd"): hidden or shown (SW_SHOWNORMAL).
    virtual void showTaskbar(bool show) = 0;
};

// The cursor display counter driven to exactly -1 (hidden) or 0 (shown),
// whatever it was before.
void hideCursorExactly(ShowSystem& system);
void showCursorExactly(ShowSystem& system);

}  // namespace ssaver
