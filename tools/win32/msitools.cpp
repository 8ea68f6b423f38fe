/*
 * Runs wixl and msibuild on Windows, each as a child process that is waited for. runWixl and
 * runMsibuild arrange the arguments; run finds the program on PATH, quotes everything into one
 * command line and raises AppError when the program is missing, will not start or exits with a
 * nonzero code.
 */
#include "msitools.h"

#include "program_on_path.h"
#include "base/error.h"
#include "wide_text.h"

#include <windows.h>

namespace ssaver {

namespace {

constexpr const char* kInstall = " was not found on PATH (the current folder is not searched): install msitools "
                                 "(its wixl.exe and msibuild.exe) and put its folder on PATH";

std::string findProgram(const std::string& name) {
    const std::string program = programOnPath(name);
    if (program.empty()) throw AppError(name + kInstall);
    return program;
}

// One argument as the C runtime's parser reads it back.
std::string quoted(const std::string& argument) {
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled and one more escapes the quote, so \" becomes
        // \\\"; before other characters they stay as they are.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

void run(const std::string& name, const std::vector<std::string>& arguments, const std::string& folder) {
    const std::string program = findProgram(name);
    std::string command = quoted(program);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    // Not const, because CreateProcessW may write into its command line buffer.
    std::wstring wideCommand = wideFromUtf8(command);
    const std::wstring wideFolder = wideFromUtf8(folder);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(wideFromUtf8(program).c_str(), wideCommand.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : wideFolder.c_str(), &startup, &process))
        throw AppError(name + " could not be started (error " + std::to_string(GetLastError()) + ")");
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    // Counts as a failure if the exit code cannot be read.
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    if (exitCode != 0) throw AppError(name + " failed (see its messages above)");
}

}  // namespace

void runWixl(const std::string& wxs, const std::string& msi, bool x64, const std::string& sourceRoot) {
    // sourceRoot becomes the child's working directory, so relative msi and wxs paths are resolved
    // there.
    run("wixl.exe", {"-a", x64 ? "x64" : "x86", "-o", msi, wxs}, sourceRoot);
}

void runMsibuild(const std::string& msi, const std::vector<std::string>& arguments) {
    std::vector<std::string> all{msi};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // The empty folder keeps this program's current directory.
    run("msibuild.exe", all, "");
}

}  // namespace ssaver
