#pragma once
// What the tools ask the system when they look for a program to run (NSIS's
// makensis, a signer) with findProgramOnPath: whether a file may be run, and
// the variables (PATH, Program Files) that say where to look.
#include <optional>
#include <string>

namespace ssaver {

// A file, not a folder, that this system would run: on POSIX one that may be
// executed.
bool isProgramFile(const std::string& path);

// The variable in UTF-8, as the tools hold every text; nothing when it is not set.
std::optional<std::string> environmentVariable(const std::string& name);

}  // namespace ssaver
