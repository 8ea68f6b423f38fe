#include "own_program.h"

#include <system_error>

namespace ssaver {

std::filesystem::path ownProgramFile() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

}  // namespace ssaver
