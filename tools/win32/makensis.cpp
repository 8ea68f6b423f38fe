/*
 * Runs the NSIS compiler on a script and blocks until it ends. The program is located first, then
 * started with a quoted command line, and its exit code decides the outcome. A missing program, a
 * failed start and a nonzero exit code each surface as an AppError, so a normal return means
 * makensis reported success.
 */
#include "makensis.h"

#include "base/error.h"

#include <windows.h>

#include <memory>

namespace ssaver {

namespace {

// The tools do not link the screen saver's Win32 layer, so a kernel handle's
// owner of their own.
struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

bool isFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// On PATH first, then where NSIS's own setup puts it.
std::string findMakensis() {
    char found[MAX_PATH];
    const DWORD length = SearchPathA(nullptr, "makensis.exe", nullptr, MAX_PATH, found, nullptr);
    // On success the length excludes the terminator; when the buffer is too small it is the size
    // needed, so MAX_PATH or more means nothing usable was written.
    if (length > 0 && length < MAX_PATH) return std::string(found, length);
    for (const char* variable : {"ProgramFiles(x86)", "ProgramFiles"}) {
        char folder[MAX_PATH];
        const DWORD size = GetEnvironmentVariableA(variable, folder, MAX_PATH);
        if (size == 0 || size >= MAX_PATH) continue;
        const std::string candidate = std::string(folder, size) + "\\NSIS\\makensis.exe";
        if (isFile(candidate)) return candidate;
    }
    return "";
}

}  // namespace

void runMakensis(const std::string& script) {
    const std::string program = findMakensis();
    if (program.empty())
        throw AppError("makensis.exe was found neither on PATH nor in Program Files\\NSIS: install NSIS "
                       "(https://nsis.sourceforge.io) or put its folder on PATH");
    // Neither path can hold a double quote on Windows.
    std::string command = "\"" + program + "\" /V2 /INPUTCHARSET UTF8 \"" + script + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        throw AppError("makensis could not be started (error " + std::to_string(GetLastError()) + ")");
    // Owning both handles here closes them even when the exit code check below throws.
    const Handle processHandle(process.hProcess), thread(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    // Starts as a failure, so if the exit code can't be read the run isn't taken for a success.
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    if (exitCode != 0) throw AppError("makensis failed on " + script + " (see its messages above)");
}

}  // namespace ssaver
