// The system's numbers that platform-free headers carry as copies, held here
// against the system's own definitions: a wrong copy stops the Windows build.
#include "devices/input_messages.h"
#include "show/saver_password_check.h"
#include "show/show_system.h"

#include <windows.h>

namespace ssaver::win32 {

// Queued messages and keys the input watch and the dialog's hook read (devices/input_messages.h).
static_assert(kWmKeyDown == WM_KEYDOWN);
static_assert(kWmMouseMove == WM_MOUSEMOVE);
static_assert(kWmLButtonDown == WM_LBUTTONDOWN);
static_assert(kWmRButtonDown == WM_RBUTTONDOWN);
static_assert(kWmMButtonDown == WM_MBUTTONDOWN);
static_assert(kVkEscape == VK_ESCAPE);
static_assert(kVkF12 == VK_F12);

// Display-mode fields (show/show_system.h).
static_assert(kDmBitsPerPel == DM_BITSPERPEL);
static_assert(kDmPelsWidth == DM_PELSWIDTH);
static_assert(kDmPelsHeight == DM_PELSHEIGHT);
static_assert(kDmDisplayFrequency == DM_DISPLAYFREQUENCY);

// The Windows 9x platform id (show/saver_password_check.h).
static_assert(kPlatformWin32Windows == VER_PLATFORM_WIN32_WINDOWS);

}  // namespace ssaver::win32
