#pragma once
// The live preview in the display properties' monitor picture (/p HWND). It
// draws straight into the host window, a window of another program, until that
// window is hidden or destroyed, and then ends the process.
#include "win32/application.h"

#include <functional>
#include <string>

namespace ssaver::win32 {

// Waits (pumping `application`'s messages) until `host` is visible, then shows
// the data folder's "Preview.bmp" unscaled at the host's top-left, or else the
// icon file ExeBaseName + ".ico", or else the executable's own icon, bouncing
// over black. Every frame is composed off-screen and copied in one piece.
// Ends the process with exit code 0 when the host is no longer visible. A
// picture or icon file that exists but does not load raises AppError to the
// caller before anything is drawn.
[[noreturn]] void runPreview(Application& application, HWND host);

// Where a preview's pictures come from: the data folder (a plain prefix, as
// DataPath) and the screen saver's ExeBaseName, which names the icon file.
struct PreviewSource {
    std::string dataPath;
    std::string exeBaseName;
};

// The drawing of runPreview, for a host that is visible: draws from `source`
// into `host` until it is hidden or gone, `ownIcon` bouncing when the data
// folder has neither picture nor icon file, and calls `pumpMessages` once a
// frame. Returns then; raises AppError as runPreview does. Runs on any thread
// of the host's process: it sends the host no message.
void drawPreview(HWND host, const PreviewSource& source, HICON ownIcon, const std::function<void()>& pumpMessages);

}  // namespace ssaver::win32
