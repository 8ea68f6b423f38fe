#include "program_on_path.h"

#include "authoring/program_search.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace ssaver {

std::string programOnPath(const std::string& fileName) {
    const char* path = std::getenv("PATH");
    for (const std::string& folder : searchableFolders(path ? path : "", PathStyle::posix)) {
        const std::string candidate = folder + (folder.back() == '/' ? "" : "/") + fileName;
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

}  // namespace ssaver
