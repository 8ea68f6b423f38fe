#pragma once
// The command line as the tools hold every path: UTF-8. On Windows the 8-bit
// argv is in the system's code page, which has no room for most names of the
// world; the wide command line has them all.
#include <string>
#include <vector>

namespace ssaver {

// The program's path first (empty when the system gave none), then its
// arguments.
std::vector<std::string> programArguments(int argc, char** argv);

}  // namespace ssaver
