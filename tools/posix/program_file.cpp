/*
 * Tests files and reads environment variables afresh at each call.
 */
#include "program_file.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace ssaver {

bool isProgramFile(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to an executable file counts.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> environmentVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // Set but empty gives "", not nullopt.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace ssaver
