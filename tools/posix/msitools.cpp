/*
 * Runs wixl and msibuild as child processes. Both entry points only build an argument list; run
 * finds the program, starts it, waits for it and turns any failure into an AppError.
 */
#include "msitools.h"

#include "program_on_path.h"
#include "base/error.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace ssaver {

namespace {

// Starts with a space because it is appended to the program's name.
constexpr const char* kInstall = " was not found on PATH (the current folder is not searched): install msitools "
                                 "(on Debian: apt-get install wixl msitools)";

std::string findProgram(const std::string& name) {
    const std::string program = programOnPath(name);
    if (program.empty()) throw AppError(name + kInstall);
    return program;
}

void run(const std::string& name, std::vector<std::string> arguments, const std::string& folder) {
    std::string program = findProgram(name);
    // argv only points into `program` and `arguments`, so neither may change before the spawn.
    std::vector<char*> argv{program.data()};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Changes the folder in the child only, so relative paths among the arguments are resolved
    // from there.
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // Released before the error check, so a throw leaks nothing.
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw AppError(name + " could not be started (error " + std::to_string(error) + ")");
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw AppError(name + " could not be waited for");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw AppError(name + " failed (see its messages above)");
}

}  // namespace

void runWixl(const std::string& wxs, const std::string& msi, bool x64, const std::string& sourceRoot) {
    // Relative `wxs` and `msi` paths count from `sourceRoot` when it is given.
    run("wixl", {"-a", x64 ? "x64" : "x86", "-o", msi, wxs}, sourceRoot);
}

void runMsibuild(const std::string& msi, const std::vector<std::string>& arguments) {
    std::vector<std::string> all{msi};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // The empty folder keeps the child in the current one.
    run("msibuild", all, "");
}

}  // namespace ssaver
