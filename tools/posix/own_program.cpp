/*
 * Finds the running executable by reading Linux's /proc/self/exe link, giving an empty string when
 * that fails.
 */
#include "own_program.h"

#include "base/utf8_path.h"

#include <filesystem>
#include <system_error>

namespace ssaver {

std::string ownProgramFile() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : utf8Of(path);
}

}  // namespace ssaver
