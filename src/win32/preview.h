#pragma once
// The live preview in the display properties' monitor picture (/p HWND). It
// draws straight into the host window, a window of another program, until that
// window is hidden or destroyed, and then ends the process.
#include "win32/application.h"

namespace ssaver::win32 {

// Waits (pumping `application`'s messages) until `host` is visible, then shows
// the data folder's "Preview.bmp" unscaled at the host's top-left, or else the
// icon file ExeBaseName + ".ico", or else the executable's own icon, bouncing
// over black. Every frame is composed off-screen and copied in one piece.
// Ends the process with exit code 0 when the host is no longer visible. A
// picture or icon file that exists but does not load raises AppError to the
// caller before anything is drawn.
[[noreturn]] void runPreview(Application& application, HWND host);

}  // namespace ssaver::win32
