/*
 * Starts makensis as a child process looked up on PATH, waits for it to end, and turns a failed
 * start, a failed wait or a bad exit into an AppError.
 */
#include "makensis.h"

#include "base/error.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace ssaver {

void runMakensis(const std::string& script) {
    std::string program = "makensis", quiet = "-V2", charset = "-INPUTCHARSET", utf8 = "UTF8", file = script;
    char* argv[] = {program.data(), quiet.data(), charset.data(), utf8.data(), file.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, "makensis", nullptr, nullptr, argv, environ);
    if (error == ENOENT) throw AppError("makensis was not found on PATH: install NSIS (on Debian: apt-get install nsis)");
    if (error != 0) throw AppError("makensis could not be started (error " + std::to_string(error) + ")");
    int status = 0;
    // A signal can break off the wait with EINTR; the child still runs then, so wait again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw AppError("makensis could not be waited for");
    }
    // A child killed by a signal has no exit code, hence WIFEXITED first.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw AppError("makensis failed on " + script + " (see its messages above)");
}

}  // namespace ssaver
