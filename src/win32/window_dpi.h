#pragma once
// The DPI a window is drawn at. Where the system keeps a DPI per monitor
// (Windows 10 1607 and later), it is the DPI of the monitor the window is on;
// elsewhere (the 9x and XP lines among them) it is the screen's one DPI.
#include <windows.h>

namespace ssaver::win32 {

// The window's DPI where the system offers it, else the screen DC's LOGPIXELSY;
// 96 when neither answers.
int windowDpi(HWND window);

// WM_DPICHANGED (newer headers than the ones the program is built against
// define it): wParam holds the new DPI, lParam the suggested window rectangle.
constexpr UINT kWmDpiChanged = 0x02E0;

}  // namespace ssaver::win32
