#pragma once
// A file or folder dropped on a window as a person drops it from a file
// manager. A WM_DROPFILES cannot come from another process (its HDROP is
// the sender's memory); the drop comes as it does from a file manager on X,
// by XDND, from a Unix drag source on the private desktop's X screen
// (scripts/lib/xdnd-drop.sh), and Wine's X driver makes it the WM_DROPFILES
// of the window there that accepts files.
#include <windows.h>

#include <string>

namespace e2e {

// Drops `path` (UTF-8) at `at`, in screen coordinates, and waits for the drag
// source's outcome: "finished" when the window under the point took the drop
// and said so, else the source's word for what went wrong.
std::string dropFromFileManager(POINT at, const std::string& path);

}  // namespace e2e
