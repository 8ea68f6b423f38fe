#include "makensis.h"

#include "authoring/nsis_version.h"
#include "authoring/program_search.h"
#include "base/error.h"
#include "program_on_path.h"
#include "program_file.h"
#include "wide_text.h"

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

constexpr const char* kMakensis = "makensis.exe";

// On PATH first, then where NSIS's own setup puts it.
std::string findMakensis() {
    if (std::string onPath = programOnPath(kMakensis); !onPath.empty()) return onPath;
    for (const char* variable : {"ProgramFiles(x86)", "ProgramFiles"}) {
        const std::string folder = environmentVariable(variable).value_or("");
        if (!isFullyQualifiedFolder(folder, PathStyle::windows)) continue;
        const std::string candidate = programInFolder(folder + "\\NSIS", PathStyle::windows, kMakensis);
        if (isProgramFile(candidate)) return candidate;
    }
    return "";
}

// Runs `program` with `arguments` and waits for it. With `output`, what it
// writes to its standard output (and with `quiet` its errors too) is read
// into it, up to `limit` bytes; otherwise it writes where this program does.
// `quiet`: no console window, for a caller that has none.
DWORD run(const std::string& program, const std::string& arguments, std::string* output, bool quiet = false,
          std::size_t limit = 4096) {
    // Neither path can hold a double quote on Windows.
    std::wstring command = wideFromUtf8("\"" + program + "\" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    Handle readEnd, writeEnd;
    if (output) {
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        HANDLE read = nullptr, write = nullptr;
        if (!CreatePipe(&read, &write, &inheritable, 0))
            throw AppError("makensis could not be asked its version (error " + std::to_string(GetLastError()) + ")");
        readEnd.reset(read);
        writeEnd.reset(write);
        SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = write;
        startup.hStdError = quiet ? write : GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(wideFromUtf8(program).c_str(), command.data(), nullptr, nullptr, output ? TRUE : FALSE,
                        quiet ? CREATE_NO_WINDOW : 0, nullptr, nullptr, &startup, &process))
        throw AppError("makensis could not be started (error " + std::to_string(GetLastError()) + ")");
    const Handle processHandle(process.hProcess), thread(process.hThread);
    if (output) {
        writeEnd.reset();  // the child's copy is the only one left: its end is the pipe's end
        char buffer[256];
        DWORD got = 0;
        // Read to its end, so that the child never waits on a full pipe; the start is enough.
        while (ReadFile(readEnd.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
            if (output->size() < limit) output->append(buffer, got);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    return exitCode;
}

// The end of makensis's messages, where it says what stopped it, in a size
// a message box can show.
std::string lastOf(const std::string& messages) {
    constexpr std::size_t kShown = 1500;
    return messages.size() <= kShown ? messages : "..." + messages.substr(messages.size() - kShown);
}

}  // namespace

void runMakensis(const std::string& script, std::string* messages) {
    const std::string program = findMakensis();
    if (program.empty())
        throw AppError("makensis.exe was found neither on PATH nor in Program Files\\NSIS (the current folder is "
                       "not searched): install NSIS 3.09 or later (https://nsis.sourceforge.io) or put its folder "
                       "on PATH");
    std::string version;
    const bool quiet = messages != nullptr;
    if (run(program, "/VERSION", &version, quiet) != 0) version.clear();
    const std::string refusal = nsisRefusal(program, version);
    if (!refusal.empty()) throw AppError(refusal);
    if (run(program, "/V2 /INPUTCHARSET UTF8 \"" + script + "\"", messages, quiet, 1 << 16) != 0)
        throw AppError("makensis failed on " + script + (quiet ? ": " + lastOf(*messages) : " (see its messages above)"));
}

}  // namespace ssaver
