/*
 * Converts texts between UTF-8 and UTF-16 and runs a program with a wide command line built from
 * UTF-8 arguments. The output goes to a log in the caller's scratch folder, which must outlive the
 * run, and is read back once the program has ended.
 */
#include "harness/wide_run.h"

#include <doctest/doctest.h>

namespace e2e {

std::wstring wideOfUtf8(const std::string& text) {
    // The length is passed explicitly, so no terminator is counted. The first call measures and
    // the second fills; empty text measures 0 and skips the second.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

std::string utf8OfWide(const std::wstring& text) {
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

ProgramRun runWide(const std::string& exePath, const std::vector<std::string>& args, const TempFolder& scratch) {
    std::wstring line = L"\"" + wideOfUtf8(exePath) + L"\"";
    for (const std::string& arg : args) {
        // A backslash before the closing quote would escape it: "C:\show\" is passed as
        // "C:\show\\", which the program reads back with one.
        const std::wstring tail = !arg.empty() && arg.back() == '\\' ? L"\\" : L"";
        line += L" \"" + wideOfUtf8(arg) + tail + L"\"";
    }
    // Counted across all calls, so a later run in the same scratch folder does not overwrite an
    // earlier log.
    static int runs = 0;
    const std::string log = scratch.file("program-output-" + std::to_string(++runs) + ".log");
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE output = CreateFileA(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0, nullptr);
    REQUIRE(output != INVALID_HANDLE_VALUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = output;
    PROCESS_INFORMATION process{};
    // With no program name given, Windows takes it from the line's first quoted part. The line
    // must be writable, as CreateProcessW may alter it.
    const BOOL started =
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    CloseHandle(output);
    REQUIRE(started);
    const DWORD waited = WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeLimitMs(120000)));
    ProgramRun run;
    GetExitCodeProcess(process.hProcess, &run.code);
    if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The test fails only after the late program is ended and both handles are closed.
    REQUIRE(waited == WAIT_OBJECT_0);
    run.output = readBytes(log);
    return run;
}

}  // namespace e2e
