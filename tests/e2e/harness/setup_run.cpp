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

std::string windowsFolder() {
    char path[MAX_PATH];
    return std::string(path, GetWindowsDirectoryA(path, MAX_PATH));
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

// Everything of the prefix that an install could leave behind: each file of
// drive C: with its size and a hash of its bytes, each registry key and value
// with its data. Only the suite's own scratch folder is passed over.

static std::string contentHash(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "unreadable";
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    static std::vector<unsigned char> buffer(1 << 20);
    DWORD got = 0;
    while (ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0)
        for (DWORD i = 0; i < got; ++i) hash = (hash ^ buffer[i]) * 1099511628211ull;
    CloseHandle(file);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

static void snapshotFiles(const std::string& folder, const std::string& skipped, Snapshot& into) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (lowered(path + "\\") == lowered(skipped)) continue;
            into["file " + lowered(path) + "\\"] = "";
            // A link is recorded, not entered: its target is recorded where it is.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) snapshotFiles(path, skipped, into);
        } else {
            into["file " + lowered(path)] = std::to_string(found.nFileSizeLow) + ":" + contentHash(path);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

static void snapshotKey(HKEY root, const std::string& rootName, const std::string& path, Snapshot& into) {
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), REG_OPTION_OPEN_LINK, KEY_READ, &key) != ERROR_SUCCESS) return;
    into["key " + rootName + "\\" + lowered(path)] = "";
    std::vector<char> name(32768), data(1 << 16);
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = static_cast<DWORD>(name.size()), dataSize = static_cast<DWORD>(data.size()), type = 0;
        const LONG result = RegEnumValueA(key, i, name.data(), &nameSize, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data.data()), &dataSize);
        if (result == ERROR_MORE_DATA) {  // a value too big to compare by content: its size stands in
            into["value " + rootName + "\\" + lowered(path) + " #" + std::to_string(i)] = std::to_string(dataSize);
            continue;
        }
        if (result != ERROR_SUCCESS) break;
        into["value " + rootName + "\\" + lowered(path) + " :: " + std::string(name.data(), nameSize)] =
            std::to_string(type) + ":" + std::string(data.data(), dataSize);
    }
    std::vector<std::string> subkeys;
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = static_cast<DWORD>(name.size());
        if (RegEnumKeyExA(key, i, name.data(), &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subkeys.emplace_back(name.data(), nameSize);
    }
    RegCloseKey(key);
    for (const std::string& subkey : subkeys) snapshotKey(root, rootName, path.empty() ? subkey : path + "\\" + subkey, into);
}

std::string longPath(const std::string& path) {
    char longName[MAX_PATH];
    const DWORD length = GetLongPathNameA(path.c_str(), longName, MAX_PATH);
    return length ? std::string(longName, length) : path;
}

Snapshot takeSnapshot() {
    Snapshot snapshot;
    snapshotFiles("C:", longPath(setupScratch().path()), snapshot);
    snapshotKey(HKEY_LOCAL_MACHINE, "HKLM", "Software", snapshot);
    snapshotKey(HKEY_LOCAL_MACHINE, "HKLM", "System", snapshot);
    snapshotKey(HKEY_CURRENT_USER, "HKCU", "", snapshot);
    return snapshot;
}

// Wine's desktop process names the graphics driver of each desktop it starts
// in a volatile key of its own, Control\Video\{a new GUID}\0000. A desktop
// whose key is written after the first snapshot leaves one behind; the
// emulated PC, slower to start, showed it once. Only that key's shape is
// Wine's: any other value under Control\Video still counts.
static bool isWineDesktopDriverKey(const std::string& entry) {
    static const std::string kVideo = "HKLM\\system\\currentcontrolset\\control\\video\\{";
    if (entry.starts_with("key " + kVideo)) return true;
    return entry.starts_with("value " + kVideo) &&
           (entry.ends_with("\\0000 :: GraphicsDriver") || entry.ends_with("\\0000 :: DriverError"));
}

// State that Wine itself adds on first use, whoever runs what: the console's
// defaults, the sound devices (the show's first sound), its own settings, a
// new desktop's driver key. And the list of what waits for the next restart,
// checked on its own (pendingDeletions).
static bool isWineOwnState(const std::string& entry) {
    static const char* const kPrefixes[] = {
        "key HKCU\\console", "value HKCU\\console ",
        "key HKCU\\software\\wine\\", "value HKCU\\software\\wine\\",
        "key HKLM\\software\\microsoft\\windows\\currentversion\\mmdevices",
        "value HKLM\\software\\microsoft\\windows\\currentversion\\mmdevices\\",
        "value HKLM\\system\\currentcontrolset\\control\\session manager :: PendingFileRenameOperations",
    };
    for (const char* prefix : kPrefixes)
        if (entry.starts_with(prefix)) return true;
    return isWineDesktopDriverKey(entry);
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
// The uninstaller's copy may be new or changed where the system is to delete
// it at the next restart.
std::string differences(const Snapshot& before, const Snapshot& now) {
    std::set<std::string> pending;
    for (const std::string& name : pendingDeletions())
        if (isUninstallerCopy(pendingPath(name))) pending.insert(pendingPath(name));
    std::ostringstream out;
    for (const auto& [name, value] : now) {
        if (isWineOwnState(name)) continue;
        if (name.starts_with("file ")) {
            std::string path = name.substr(5);
            if (path.ends_with("\\")) path.pop_back();
            if (pending.count(path)) continue;
        }
        const auto old = before.find(name);
        if (old == before.end()) out << "+ " << name << "\n";
        else if (old->second != value) out << "~ " << name << "\n";
    }
    for (const auto& [name, value] : before)
        if (!isWineOwnState(name) && !now.count(name)) out << "- " << name << "\n";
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

}  // namespace e2e
