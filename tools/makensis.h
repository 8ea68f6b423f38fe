#pragma once
// Runs NSIS's makensis on a script, for ssaver-make --installer: one found on
// PATH or, on Windows, in NSIS's own folder under Program Files, never in the
// current folder. Raises AppError with what to install when there is none, on
// Windows when it is older than 3.09, and when it fails. The studio, a
// window with no console, passes `messages`: makensis then gets no console
// of its own, and what it writes is kept there and named in the error.
#include <string>

namespace ssaver {

void runMakensis(const std::string& script, std::string* messages = nullptr);

}  // namespace ssaver
