/*
 * Finds makensis on PATH, starts it on the script without a shell and waits for it to end. Each
 * failure on the way, from not finding it to a bad exit status, becomes an AppError.
 */
#include "makensis.h"

#include "authoring/program_search.h"
#include "base/error.h"
#include "program_file.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace ssaver {

namespace {

// The first makensis in PATH's absolute folders, or "": posix_spawnp would
// run one it found through an empty or relative entry, in the current folder.
std::string findMakensis() {
    return findProgramOnPath(environmentVariable("PATH").value_or(""), PathStyle::posix, "makensis", isProgramFile);
}

}  // namespace

void runMakensis(const std::string& script) {
    std::string program = findMakensis();
    if (program.empty())
        throw AppError("makensis was not found on PATH (the current folder is not searched): install NSIS "
                       "(on Debian: apt-get install nsis)");
    // posix_spawn takes pointers to writable characters, hence the named strings, which must
    // outlive the call.
    std::string quiet = "-V2", charset = "-INPUTCHARSET", utf8 = "UTF8", file = script;
    char* argv[] = {program.data(), quiet.data(), charset.data(), utf8.data(), file.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns the error code itself and does not report it through errno.
    const int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) throw AppError("makensis could not be started (error " + std::to_string(error) + ")");
    int status = 0;
    // A signal can interrupt the wait, which is then simply repeated.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw AppError("makensis could not be waited for");
    }
    // Death by a signal counts as failure too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw AppError("makensis failed on " + script + " (see its messages above)");
}

}  // namespace ssaver
