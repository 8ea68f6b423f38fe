/*
 * Finds the repository and translates paths for Unix programs, then starts such programs through
 * Wine's own CreateProcess. Failures are raised as std::runtime_error rather than through the test
 * framework.
 */
#include "harness/unix_program.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

namespace e2e {

std::string sourceRoot() {
    std::string path = __FILE__;
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::string tail = "/tests/e2e/harness/unix_program.cpp";
    // The path must end in this file's place in the tree with something before it:
    // "/src/repo/tests/e2e/harness/unix_program.cpp" gives "/src/repo". A relative path is
    // refused, as it would depend on the current folder.
    if (path.size() <= tail.size() || path.compare(path.size() - tail.size(), tail.size(), tail) != 0 ||
        path[0] != '/')
        throw std::runtime_error("the repository's scripts are found from this file's absolute Unix path, not " + path);
    return path.substr(0, path.size() - tail.size());
}

std::string unixPathOf(const std::string& windowsPath) {
    using ToUnix = char*(CDECL*)(const WCHAR*);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) throw std::runtime_error("a Unix program's paths need Wine (no wine_get_unix_file_name)");
    // One wide character per UTF-8 byte is always enough, since no byte yields more than one
    // UTF-16 unit; the extra one holds the terminator.
    std::wstring wide(windowsPath.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, windowsPath.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    char* unix = toUnix(wide.c_str());
    if (!unix) throw std::runtime_error("no Unix path for " + windowsPath);
    std::string result = unix;
    // Wine allocates the returned name on the process heap, so it is copied first and then freed
    // there.
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

void startUnixProgram(const std::string& unixProgram, const std::string& arguments) {
    std::string program = "Z:" + unixProgram;
    std::replace(program.begin(), program.end(), '/', '\\');
    // Wine finds the file by its drive Z: name, while the program sees its Unix path as its first
    // argument.
    std::string commandLine = "\"" + unixProgram + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        throw std::runtime_error("cannot start " + unixProgram + " (error " + std::to_string(GetLastError()) + ")");
    // Either handle may be null even after a successful start, hence the tests.
    if (info.hThread) CloseHandle(info.hThread);
    if (info.hProcess) CloseHandle(info.hProcess);
}

}  // namespace e2e
