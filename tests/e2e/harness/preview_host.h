#pragma once
// What the display properties give a preview: a host window of the test's own,
// and ways to look at what the preview puts there.
#include "harness/harness.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace e2e {

// A top-level popup of this process at a fixed place, filled with one colour
// by its class brush. The test's thread pumps its messages only in pumpMessages,
// so the preview's drawing is not painted over in between.
class HostWindow {
public:
    HostWindow(RECT place, bool visible, COLORREF fill);
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    ~HostWindow();

    HWND handle() const { return window_; }
    // The window's area on the screen.
    RECT area() const { return place_; }
    // "/p <handle>" as the system passes it.
    std::string previewArguments() const;
    void show();
    void hide();
    void destroy();

private:
    HWND window_ = nullptr;
    HBRUSH brush_ = nullptr;
    RECT place_;
};

// Dispatches the messages waiting for this thread's windows.
void pumpMessages();

// The bounding box of the pixels of `area` that differ from `rgb`, in screen
// coordinates (right and bottom exclusive); nothing when all match.
std::optional<RECT> boundsNot(const Screenshot& shot, std::uint32_t rgb, RECT area);

// A .ico of one 32x32 opaque 32-bit image: `frameRgb` on the outermost pixel
// ring, `fillRgb` inside.
std::string iconFileBytes(std::uint32_t frameRgb, std::uint32_t fillRgb);

// The icon's place in frame k on a 152x112 host, worked out on its own: from
// (60, 40) one pixel per frame on each axis, reflected at 0..120 and 0..80.
POINT iconAtFrame(int k);
// The frame after `previous` (forward, within one period) that puts the icon
// at `at`; -1 when no frame does.
int nextFrameAt(POINT at, int previous);

// The message box of a process (dialog class "#32770"), if one is up.
HWND findMessageBox(DWORD processId);
// The text of a message box (its static text control).
std::string messageBoxText(HWND box);

}  // namespace e2e
