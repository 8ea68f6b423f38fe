#include "makensis.h"

#include "base/error.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ssaver {

namespace {

// The first makensis on PATH that may be run, or "". Only absolute folders
// count: an empty entry or a relative one names the current folder, where a
// show's author may have unpacked anything, and posix_spawnp would run a
// makensis it found there.
std::string findMakensis() {
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder[0] != '/') continue;
        const std::string candidate = folder + (folder.back() == '/' ? "" : "/") + "makensis";
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

}  // namespace

void runMakensis(const std::string& script) {
    std::string program = findMakensis();
    if (program.empty())
        throw AppError("makensis was not found on PATH (the current folder is not searched): install NSIS "
                       "(on Debian: apt-get install nsis)");
    std::string quiet = "-V2", charset = "-INPUTCHARSET", utf8 = "UTF8", file = script;
    char* argv[] = {program.data(), quiet.data(), charset.data(), utf8.data(), file.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) throw AppError("makensis could not be started (error " + std::to_string(error) + ")");
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw AppError("makensis could not be waited for");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw AppError("makensis failed on " + script + " (see its messages above)");
}

}  // namespace ssaver
