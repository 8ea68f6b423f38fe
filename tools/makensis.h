#pragma once
// Runs NSIS's makensis on a script, for ssaver-make --installer. Raises AppError
// with what to install when there is no makensis, and when it fails.
#include <string>

namespace ssaver {

void runMakensis(const std::string& script);

}  // namespace ssaver
