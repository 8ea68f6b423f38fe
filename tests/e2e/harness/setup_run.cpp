#include "harness/setup_run.h"

#include "authoring/text_case.h"
#include "harness/show_driver.h"
#include "harness/slide_screen.h"

#include <doctest/doctest.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

using ssaver::lowered;

namespace e2e {

// The folder Screen Saver Settings lists: a 32-bit screen saver on 64-bit
// Windows lands in SysWOW64.
std::string systemSaverFolder() {
    char path[MAX_PATH];
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    const UINT length = wow64 ? GetSystemWow64DirectoryA(path, MAX_PATH) : GetSystemDirectoryA(path, MAX_PATH);
    return std::string(path, length);
}

std::string shellFolder(int id) {
    char path[MAX_PATH] = "";
    SHGetFolderPathA(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

std::string tempFolder() {
    char path[MAX_PATH];
    char longPath[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, path);
    const DWORD longLength = GetLongPathNameA(std::string(path, length).c_str(), longPath, MAX_PATH);
    return longLength ? std::string(longPath, longLength) : std::string(path, length);
}

// A value's raw data, or nothing when the key or the value is absent.
std::optional<std::string> registryValue(HKEY root, const std::string& path, const std::string& name, DWORD& type) {
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
    char data[4096];
    DWORD size = sizeof data;
    const LONG result = RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return std::nullopt;
    return std::string(data, size);
}

std::optional<std::string> registryText(HKEY root, const std::string& path, const std::string& name) {
    DWORD type = 0;
    std::optional<std::string> data = registryValue(root, path, name, type);
    if (!data || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
    return data->substr(0, data->find('\0'));
}

std::optional<DWORD> registryNumber(HKEY root, const std::string& path, const std::string& name) {
    DWORD type = 0;
    const std::optional<std::string> data = registryValue(root, path, name, type);
    if (!data || type != REG_DWORD || data->size() != sizeof(DWORD)) return std::nullopt;
    DWORD value = 0;
    std::memcpy(&value, data->data(), sizeof value);
    return value;
}

void setRegistryText(HKEY root, const std::string& path, const std::string& name, const std::string& text) {
    HKEY key;
    REQUIRE(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) == ERROR_SUCCESS);
    const LONG result = RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                       static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    REQUIRE(result == ERROR_SUCCESS);
}

std::string iniText(const std::string& ini, const char* key) {
    char value[2048];
    GetPrivateProfileStringA("Data", key, "", value, sizeof value, ini.c_str());
    return value;
}

// The suite's own files: the one folder of the temp folder that the snapshot
// passes over.
const TempFolder& setupScratch() {
    static const TempFolder folder("installer");
    return folder;
}

// Runs a command line to its end, as `start /wait` would, its standard
// output into `output` when given (as a script's redirection to a log).
std::optional<DWORD> runToEnd(const std::string& commandLine, int timeoutMs, std::string* output) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string command = commandLine;
    const std::string log = setupScratch().file("output.log");
    HANDLE logFile = INVALID_HANDLE_VALUE;
    if (output) {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        logFile = CreateFileA(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0, nullptr);
        REQUIRE(logFile != INVALID_HANDLE_VALUE);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = logFile;
        startup.hStdError = logFile;
    }
    const BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, output != nullptr, 0, nullptr, nullptr,
                                        &startup, &process);
    if (logFile != INVALID_HANDLE_VALUE) CloseHandle(logFile);
    if (!started) return std::nullopt;
    CloseHandle(process.hThread);
    std::optional<DWORD> exitCode;
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeLimitMs(timeoutMs))) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        exitCode = code;
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hProcess);
    if (output) *output = readBytes(log);
    return exitCode;
}

// The Unix path Wine keeps a Windows path at.
std::string unixPath(const std::string& windowsPath) {
    using ToUnix = char*(CDECL*)(const WCHAR*);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    REQUIRE(reinterpret_cast<void*>(toUnix) != nullptr);
    std::wstring wide(windowsPath.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    char* unix = toUnix(wide.c_str());
    REQUIRE(unix != nullptr);
    std::string result = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

// A Unix shell command, run to its end. Windows' own links cannot be made
// under Wine 8 (mklink reports success and makes nothing), but a Unix symbolic
// link in the prefix is a reparse point to Windows programs, and a Unix hard
// link a second link. Wine hands no process handle for a Unix program, so the
// command's end is seen by the file it writes last.
void runUnix(const std::string& command) {
    static int count = 0;
    const std::string done = setupScratch().file("unix-" + std::to_string(++count) + ".done");
    const std::string script = setupScratch().file("unix-" + std::to_string(count) + ".sh");
    writeBytes(script, "(" + command + ") >'" + unixPath(done) + ".log' 2>&1; echo $? >'" + unixPath(done) + ".tmp'; mv '" +
                           unixPath(done) + ".tmp' '" + unixPath(done) + "'\n");
    std::string commandLine = "/bin/sh \"" + unixPath(script) + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    REQUIRE(CreateProcessA("Z:\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &info));
    if (info.hThread) CloseHandle(info.hThread);
    if (info.hProcess) CloseHandle(info.hProcess);
    REQUIRE(waitFor([&] { return exists(done); }, 20000));
    INFO(command << "\n" << readBytes(done + ".log"));
    REQUIRE(readBytes(done).substr(0, 1) == "0");
}

// A single-quoted shell word of a Windows path's Unix path.
std::string shellPath(const std::string& windowsPath) { return "'" + unixPath(windowsPath) + "'"; }

bool isReparsePoint(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

std::string longPath(const std::string& path) {
    char longName[MAX_PATH];
    const DWORD length = GetLongPathNameA(path.c_str(), longName, MAX_PATH);
    return length ? std::string(longName, length) : path;
}

// Everything of the prefix that an install could leave behind: drive C: and
// the registry. Only the suite's own scratch folder is passed over.
SystemSnapshot takeSnapshot() {
    SystemSnapshot snapshot;
    snapshotFileContents("C:", snapshot, longPath(setupScratch().path()));
    snapshotRegistry(HKEY_LOCAL_MACHINE, "HKLM", "Software", snapshot);
    snapshotRegistry(HKEY_LOCAL_MACHINE, "HKLM", "System", snapshot);
    snapshotRegistry(HKEY_CURRENT_USER, "HKCU", "", snapshot);
    return snapshot;
}

// The files that wait to be deleted at the next restart: the uninstaller's
// copy of itself in the temp folder (NSIS leaves it to Windows) and the
// folder it ran from. Each comes first in its pair, its new name (none) second.
std::vector<std::string> pendingDeletions() {
    DWORD type = 0;
    const std::string data = registryValue(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager",
                                           "PendingFileRenameOperations", type).value_or("");
    std::vector<std::string> names;
    for (std::size_t at = 0; at < data.size();) {
        const std::size_t end = std::min(data.find('\0', at), data.size());
        if (end > at) names.push_back(data.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

// A pending deletion's Windows path, in the snapshot's form ("\\??\\C:\\..." as
// the system keeps it).
std::string pendingPath(std::string name) {
    if (name.starts_with("\\??\\")) name = name.substr(4);
    return lowered(name);
}

// The uninstaller's copy of itself, which NSIS runs from a folder of its own
// in the temp folder, ~nsuN.tmp\Un.exe, and leaves for the restart to delete:
// the copy or its folder.
bool isUninstallerCopy(const std::string& path) {
    const std::string temp = lowered(longPath(tempFolder()));
    if (!path.starts_with(temp + "~nsu")) return false;
    const std::string rest = path.substr(temp.size());
    const std::size_t folderEnd = rest.find(".tmp");
    if (folderEnd == std::string::npos || rest.find('\\') < folderEnd) return false;
    const std::string after = rest.substr(folderEnd + 4);
    return after.empty() || after == "\\un.exe";
}

// What differs, one line each: "+" only now, "-" only before, "~" changed.
// The list of what waits for the next restart is checked on its own
// (pendingDeletions), and the uninstaller's copy may be new or changed where
// the system is to delete it at the next restart.
std::string differences(const SystemSnapshot& before, const SystemSnapshot& now) {
    std::set<std::string> pending;
    for (const std::string& name : pendingDeletions())
        if (isUninstallerCopy(pendingPath(name))) pending.insert(pendingPath(name));
    return snapshotDifferences(before, now, [&](const std::string& entry) {
        if (entry == "value HKLM\\system\\currentcontrolset\\control\\session manager :: PendingFileRenameOperations")
            return true;
        if (!entry.starts_with("file ")) return false;
        std::string path = entry.substr(5);
        if (path.ends_with("\\")) path.pop_back();
        return pending.count(path) != 0;
    });
}

std::string filesAddedElsewhere(const SystemSnapshot& before, const SystemSnapshot& now,
                                const std::function<bool(const std::string& path)>& expected) {
    std::ostringstream out;
    for (const auto& [name, value] : now) {
        if (!name.starts_with("file ") || before.count(name)) continue;
        const std::string path = name.substr(5);
        if (!expected(path)) out << path << "\n";
    }
    return out.str();
}

// Plays the installed screen saver as the system starts it and waits for
// slide 1, whose picture fills the screen's middle.
void seeSlideOne(const std::string& scr, std::uint32_t rgb) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    moveMouseTo(width / 2, height / 2);
    RunningSaver run(scr, "/s");
    REQUIRE(waitForShowWindow(run) != nullptr);
    const auto closeToSlide = [rgb](std::uint32_t seen) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((seen >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) > 12)
                return false;
        return true;
    };
    CHECK(waitFor([&] { return closeToSlide(screenPixel(width / 2, height / 2)); }, 10000));
    pressKey('Q');
    CHECK(run.waitExit(8000).has_value());
}

void checkShowInstalled(const std::string& elsewhere, const std::string& scr, const std::string& dataFolder,
                        const std::string& ini) {
    {
        INFO("installed outside the product folder, the ini and the .scr:\n" << elsewhere);
        CHECK(elsewhere.empty());
    }
    CHECK(exists(scr));
    CHECK(exists(dataFolder + "Data.dat"));
    CHECK(exists(dataFolder + "Image003.jpg"));
    CHECK(iniText(ini, "Path") == dataFolder);
}

}  // namespace e2e
