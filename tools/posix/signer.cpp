/*
 * Finds osslsigncode on PATH and gives the shared signing code a way to run it. findSigner pairs
 * the program's path with run, and signFile passes that pair to signFileWith along with the
 * environment lookup and the temporary folder. run starts the child, drains its output to the end
 * and then reaps it.
 */
#include "signer.h"

#include "program_on_path.h"

#include "authoring/program_search.h"
#include "base/error.h"
#include "program_file.h"
#include "base/utf8_path.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ssaver {

namespace {

// Runs the signer with its standard output and error read into the result.
SignerRun run(const std::string& program, const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copies made on its stdout and
    // stderr lose the flag and stay open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw AppError(program + " could not be started (no pipe)");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // words must not change after this, as argv points into its strings.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, read would never reach end of file.
    close(pipeEnds[1]);
    if (error != 0) {
        close(pipeEnds[0]);
        throw AppError(program + " could not be started (error " + std::to_string(error) + ")");
    }
    SignerRun result;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0) {
            // Past 65536 bytes the output is still read but dropped, so the child does not block
            // on a full pipe.
            if (result.output.size() < 65536) result.output.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw AppError(program + " could not be waited for");
    }
    // Death by a signal becomes 128 plus its number, as shells report it: SIGKILL (9) gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return result;
}

}  // namespace

Signer findSigner() {
    Signer signer{SignerKind::osslsigncode, programOnPath("osslsigncode"), run};
    if (signer.program.empty())
        throw AppError("osslsigncode was not found on PATH (the current folder is not searched): install it to sign "
                       "(on Debian: apt-get install osslsigncode)");
    return signer;
}

void signFile(const SigningOptions& options, const std::string& input, const std::string& output,
              const std::string& description) {
    signFileWith(findSigner(), options, environmentVariable, input, output, description,
                 utf8Of(std::filesystem::temp_directory_path()));
}

}  // namespace ssaver
