#include "signer.h"

#include "program_on_path.h"

#include "authoring/program_search.h"
#include "base/error.h"
#include "program_file.h"
#include "wide_text.h"

#include <windows.h>

#include <memory>

namespace ssaver {

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

std::string lastErrorText() { return "error " + std::to_string(GetLastError()); }

// Runs the signer with its standard output and error read into the result.
// The program is started by its full path: CreateProcess given only a name
// would look in the current folder and beside this program first.
SignerRun run(const std::string& program, const std::vector<std::string>& arguments) {
    // A Windows path holds no double quote.
    std::wstring command = wideFromUtf8("\"" + program + "\" " + windowsCommandLine(arguments));
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inheritable, 0)) throw AppError(program + " could not be started (" + lastErrorText() + ")");
    Handle readEnd(read), writeEnd(write);
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = write;
    startup.hStdError = write;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(wideFromUtf8(program).c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &process))
        throw AppError(program + " could not be started (" + lastErrorText() + ")");
    const Handle processHandle(process.hProcess), thread(process.hThread);
    writeEnd.reset();
    SignerRun result;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(readEnd.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
        if (result.output.size() < 65536) result.output.append(buffer, got);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    result.exitCode = static_cast<int>(exitCode);
    return result;
}

std::string temporaryFolder() {
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, path);
    if (length == 0 || length > MAX_PATH) throw AppError("cannot tell the temporary folder (" + lastErrorText() + ")");
    return utf8FromWide(std::wstring(path, length));
}

}  // namespace

Signer findSigner() {
    Signer signer{SignerKind::signtool, programOnPath("signtool.exe"), run};
    if (signer.program.empty())
        throw AppError("signtool.exe was not found on PATH (the current folder is not searched): install the "
                       "Windows SDK's signing tools and put the folder of signtool.exe on PATH to sign");
    return signer;
}

void signFile(const SigningOptions& options, const std::string& input, const std::string& output,
              const std::string& description) {
    signFileWith(findSigner(), options, environmentVariable, input, output, description, temporaryFolder());
}

}  // namespace ssaver
