#include "program_arguments.h"

namespace ssaver {

// A POSIX system passes the bytes as they were typed: UTF-8 on every system
// the tools are built for.
std::vector<std::string> programArguments(int argc, char** argv) {
    if (argc < 1) return {""};
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace ssaver
