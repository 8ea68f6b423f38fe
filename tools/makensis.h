#pragma once
// Runs NSIS's makensis on a script, for ssaver-make --installer: one found on
// PATH or, on Windows, in NSIS's own folder under Program Files, never in the
// current folder. Raises AppError with what to install when there is none, on
// Windows when it is older than 3.09, and when it fails.
#include <string>

namespace ssaver {

void runMakensis(const std::string& script);

}  // namespace ssaver
