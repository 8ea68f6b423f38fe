#pragma once
// The running program's own file, as the system knows it: not argv[0], which
// names no folder when the program is found on PATH.
#include <string>

namespace ssaver {

// UTF-8, as every path of the tools; empty when the system cannot say.
std::string ownProgramFile();

}  // namespace ssaver
