/*
 * Hands PATH and a test for runnable regular files to findProgramOnPath, which does the searching.
 */
#include "program_on_path.h"

#include "authoring/program_search.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace ssaver {

std::string programOnPath(const std::string& fileName) {
    const char* path = std::getenv("PATH");
    // An unset PATH is searched as an empty one.
    return findProgramOnPath(path ? path : "", PathStyle::posix, fileName, [](const std::string& candidate) {
        struct stat info {};
        return stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0;
    });
}

}  // namespace ssaver
