#pragma once
// The running program's own file, as the system knows it: not argv[0], which
// names no folder when the program is found on PATH.
#include <filesystem>

namespace ssaver {

// Empty when the system cannot say.
std::filesystem::path ownProgramFile();

}  // namespace ssaver
