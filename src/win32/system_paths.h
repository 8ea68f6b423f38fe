#pragma once
// Where this program and its helpers live, as the system reports them.
#include "win32/unique_handle.h"

#include <string>

namespace ssaver::win32 {

// The full path of this program's executable (GetModuleFileNameA).
std::string thisModulePath();

// A hidden window that receives the system's notifications (the mixer's, the
// media player's) and lets the static class's default handling drop them:
// message-only where the system has such windows, else an invisible top-level one.
UniqueWindow createNotifyWindow();

}  // namespace ssaver::win32
