/*
 * Starts a program with its output sent to a file, waits for it under a stretched time limit, and
 * hands back its exit code and that file's bytes. The child inherits this process's environment,
 * so variables set through ScopedVariables reach it only while that object lives. Failures to
 * start or to finish in time end the test case through REQUIRE.
 */
#include "harness/tool_run.h"

#include "harness/harness.h"
#include "harness/time_limit.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>

namespace e2e {

std::string helperPath() {
    const std::string& saver = builtSaverPath();
    return saver.substr(0, saver.find_last_of("\\/") + 1) + "ssaver-make.exe";
}

// A leading "/" alone marks a Unix path: "/tmp/show" becomes "Z:\tmp\show", while an empty path or
// "C:\a/b" comes back untouched.
std::string windowsPathOf(const std::string& path) {
    if (path.empty() || path[0] != '/') return path;
    std::string out = "Z:" + path;  // Wine maps "/" to drive Z:
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

std::string environmentVariable(const char* name) {
    char buffer[32768];
    const DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    // On success the length leaves out the terminator; for a buffer too small it is the size
    // needed. An unset variable and an empty one both give "".
    return length > 0 && length < sizeof buffer ? std::string(buffer, length) : "";
}

void ScopedVariables::set(const char* name, const std::string& value) {
    // Only the first set of a name saves its value, so setting it twice still restores what stood
    // before the scope.
    if (std::none_of(saved_.begin(), saved_.end(), [&](const Saved& s) { return s.name == name; })) {
        // Asked for the size, the call counts the terminator: 1 for a variable set to nothing, 0
        // for an unset one. The destructor restores the first as empty and removes the second.
        const bool had = GetEnvironmentVariableA(name, nullptr, 0) > 0;
        saved_.push_back({name, had ? std::optional<std::string>(environmentVariable(name)) : std::nullopt});
    }
    SetEnvironmentVariableA(name, value.c_str());
}

ScopedVariables::~ScopedVariables() {
    for (const Saved& s : saved_) SetEnvironmentVariableA(s.name.c_str(), s.value ? s.value->c_str() : nullptr);
}

Finished runIn(const std::string& program, const std::string& arguments, const std::string& folder,
               const std::string& outputFile) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE output = CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(output != INVALID_HANDLE_VALUE);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    // Both streams share one handle and so one file position: neither overwrites the other.
    startup.hStdOutput = output;
    startup.hStdError = output;
    std::string command = "\"" + program + "\" " + arguments;
    PROCESS_INFORMATION process{};
    // Wine's loader now and then dies before the process is set up
    // (ERROR_INTERNAL_ERROR): none of its code ran, so it is started again.
    BOOL started = FALSE;
    for (int attempt = 1; attempt <= 3 && !started; ++attempt) {
        started = CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                                 &startup, &process);
        if (!started && GetLastError() != ERROR_INTERNAL_ERROR) break;
    }
    // The child holds its own inherited copy. Closing ours before the check leaves nothing open
    // when REQUIRE throws.
    CloseHandle(output);
    REQUIRE_MESSAGE(started, ("cannot start " + program));
    const DWORD waited = WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeLimitMs(60000)));
    if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 99);
    Finished finished;
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    finished.exitCode = exitCode;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Checked only after the late process is ended and its handles are closed, so a timeout leaks
    // neither.
    REQUIRE(waited == WAIT_OBJECT_0);
    finished.output = readBytes(outputFile);
    return finished;
}

// A final newline adds no empty line, but blank lines between are kept: "a\r\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace e2e
