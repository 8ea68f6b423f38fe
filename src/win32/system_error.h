#pragma once
// Errors of the system's calls that report why through GetLastError: the error
// box shows the system's code, which is what tells one refusal from another.
#include <windows.h>

namespace ssaver::win32 {

// Raises AppError for a call that failed just now: "`action` `object` (system
// error N)", N being GetLastError's code. Call it straight after the failed
// call, before anything else can change that code.
[[noreturn]] void raiseSystemError(const char* action, const char* object = nullptr);

}  // namespace ssaver::win32
