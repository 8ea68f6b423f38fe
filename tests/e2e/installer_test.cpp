// A show's setup program, driven as an administrator's script would drive it:
// installed silently with /ACTIVATE, played, reinstalled over itself with a
// newer show, uninstalled silently, and damaged copies refused. The setup
// programs are made by ssaver-make and NSIS on the build machine; the script
// tests/e2e/installer_test.sh makes them and runs this suite in a fresh Wine
// prefix, naming them in SSAVER_SETUP_* variables.
#include "harness/harness.h"
#include "harness/show_driver.h"
#include "harness/slide_screen.h"

#include <doctest/doctest.h>

#include <shlobj.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

using namespace e2e;

namespace {

constexpr const char* kShow = "Tide";
constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\SSaver.Tide";
constexpr const char* kDesktopKey = "Control Panel\\Desktop";
// Set before the install: the saver the uninstaller must put back.
constexpr const char* kPreviousSaver = "C:\\windows\\system32\\previous.scr";
// The shows' first slides (see installer_test.sh).
constexpr std::uint32_t kRed = 0xFF0000, kYellow = 0xFFFF00;

std::string setupFile(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? value : "";
}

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

std::string commonAppData() {
    char path[MAX_PATH] = "";
    SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

std::string tempFolder() {
    char path[MAX_PATH];
    char longPath[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, path);
    const DWORD longLength = GetLongPathNameA(std::string(path, length).c_str(), longPath, MAX_PATH);
    return longLength ? std::string(longPath, longLength) : std::string(path, length);
}

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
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

// Runs a command line to its end, as `start /wait` would.
std::optional<DWORD> runToEnd(const std::string& commandLine, int timeoutMs) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string command = commandLine;
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return std::nullopt;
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
    return exitCode;
}

// Everything of the prefix that an install could leave behind: each file of
// drive C: with its size, each registry key and value with its data. The
// test's own temp folder is left out: this program's scratch files live there.
using Snapshot = std::map<std::string, std::string>;

void snapshotFiles(const std::string& folder, const std::string& skipped, Snapshot& into) {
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
            snapshotFiles(path, skipped, into);
        } else {
            into["file " + lowered(path)] = std::to_string(found.nFileSizeLow);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

void snapshotKey(HKEY root, const std::string& rootName, const std::string& path, Snapshot& into) {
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

Snapshot takeSnapshot() {
    Snapshot snapshot;
    snapshotFiles("C:", tempFolder(), snapshot);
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
bool isWineDesktopDriverKey(const std::string& entry) {
    static const std::string kVideo = "HKLM\\system\\currentcontrolset\\control\\video\\{";
    if (entry.starts_with("key " + kVideo)) return true;
    return entry.starts_with("value " + kVideo) &&
           (entry.ends_with("\\0000 :: GraphicsDriver") || entry.ends_with("\\0000 :: DriverError"));
}

// State that Wine itself adds on first use, whoever runs what: the console's
// defaults (a console program such as icacls), the sound devices (the show's
// first sound), its own settings, a new desktop's driver key. And the
// uninstaller's copy of itself in the temp folder, which NSIS leaves for
// Windows to delete at the next restart (checked on its own below).
bool isWineOwnState(const std::string& entry) {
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

// The files that wait to be deleted at the next restart.
std::vector<std::string> pendingDeletions() {
    DWORD type = 0;
    const std::string data = registryValue(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager",
                                           "PendingFileRenameOperations", type).value_or("");
    std::vector<std::string> names;
    for (std::size_t at = 0; at < data.size();) {
        const std::size_t end = std::min(data.find('\0', at), data.size());
        names.push_back(data.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

// What differs, one line each: "+" only now, "-" only before, "~" changed.
std::string differences(const Snapshot& before, const Snapshot& now) {
    std::ostringstream out;
    for (const auto& [name, value] : now) {
        if (isWineOwnState(name)) continue;
        const auto old = before.find(name);
        if (old == before.end()) out << "+ " << name << "\n";
        else if (old->second != value) out << "~ " << name << "\n";
    }
    for (const auto& [name, value] : before)
        if (!isWineOwnState(name) && !now.count(name)) out << "- " << name << "\n";
    return out.str();
}

struct Installed {
    std::string scr = systemSaverFolder() + "\\" + kShow + ".scr";
    std::string ini = windowsFolder() + "\\" + kShow + ".ini";
    std::string dataFolder = commonAppData() + "\\" + kShow + "\\";
};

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

}  // namespace

TEST_SUITE("installer") {

TEST_CASE("installed silently, reinstalled over itself and uninstalled without a trace") {
    const std::string first = setupFile("SSAVER_SETUP_FIRST"), second = setupFile("SSAVER_SETUP_SECOND");
    if (first.empty() || second.empty()) {
        skipCase("the setup programs are made by tests/e2e/installer_test.sh, which runs this suite");
        return;
    }
    setRegistryText(HKEY_CURRENT_USER, kDesktopKey, "SCRNSAVE.EXE", kPreviousSaver);
    const Snapshot before = takeSnapshot();
    const Installed installed;

    REQUIRE(runToEnd("\"" + first + "\" /S /ACTIVATE", 120000) == DWORD{0});
    CHECK(exists(installed.scr));
    CHECK(exists(installed.dataFolder + "Data.dat"));
    CHECK(exists(installed.dataFolder + "Image003.jpg"));
    CHECK(iniText(installed.ini, "Path") == installed.dataFolder);
    CHECK(lowered(registryText(HKEY_CURRENT_USER, kDesktopKey, "SCRNSAVE.EXE").value_or("")) == lowered(installed.scr));
    CHECK(registryText(HKEY_CURRENT_USER, kDesktopKey, "ScreenSaveActive") == "1");
    CHECK(registryText(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName") == kShow);
    CHECK(registryText(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayVersion") == "1.0");
    CHECK(registryText(HKEY_LOCAL_MACHINE, kUninstallKey, "Publisher") == "Ann Example");
    CHECK(registryNumber(HKEY_LOCAL_MACHINE, kUninstallKey, "EstimatedSize").value_or(0) > 0);
    const std::string quietUninstall = registryText(HKEY_LOCAL_MACHINE, kUninstallKey, "QuietUninstallString").value_or("");
    const std::string uninstaller = registryText(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString").value_or("");
    REQUIRE(uninstaller.size() > 2);
    CHECK(exists(uninstaller.substr(1, uninstaller.size() - 2)));
    CHECK(quietUninstall == uninstaller + " /S");

    seeSlideOne(installed.scr, kRed);
    // The show converted its first JPEG slide into a bitmap in the data folder.
    CHECK(exists(installed.dataFolder + "Image001.bmp"));
    {
        RunningSaver dialog(installed.scr, "/c");
        CHECK(waitFor([&] { return findProcessWindow(dialog.processId(), "Settings...") != nullptr; }, 10000));
        dialog.kill();
    }

    // The volume the user stored in the settings dialog, and the launch file
    // an F12 leaves: a newer show keeps the first and replaces the slides.
    REQUIRE(WritePrivateProfileStringA("Data", "Volume", "12345", installed.ini.c_str()));
    writeBytes(installed.dataFolder + "QuelmLaunch.dat", "go\r\n");
    REQUIRE(runToEnd("\"" + second + "\" /S /ACTIVATE", 120000) == DWORD{0});
    CHECK(iniText(installed.ini, "Volume") == "12345");
    CHECK(iniText(installed.ini, "Path") == installed.dataFolder);
    CHECK(exists(installed.dataFolder + "Image002.jpg"));
    CHECK_FALSE(exists(installed.dataFolder + "Image003.dat"));  // the old show's third slide
    CHECK_FALSE(exists(installed.dataFolder + "Image001.bmp"));  // the old show's converted first picture
    CHECK(registryText(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayVersion") == "2.0");
    // The author as the newer show's settings dialog names it.
    CHECK(registryText(HKEY_LOCAL_MACHINE, kUninstallKey, "Publisher") == "Tide Pictures");
    seeSlideOne(installed.scr, kYellow);
    writeBytes(installed.dataFolder + "QuelmLaunch.dat", "go\r\n");

    REQUIRE(runToEnd(quietUninstall, 120000) == DWORD{0});
    // The uninstaller goes on from a copy of itself in the temp folder; its
    // own folder is the last thing it removes.
    const std::string uninstallerFolder = uninstaller.substr(1, uninstaller.rfind('\\') - 1);
    CHECK(waitFor([&] { return !exists(uninstallerFolder); }, 60000));
    const std::string left = differences(before, takeSnapshot());
    INFO("left behind:\n" << left);
    CHECK(left.empty());
    // Whatever waits for the restart lies in the temp folder: the uninstaller's copy.
    for (const std::string& name : pendingDeletions()) {
        if (name.empty()) continue;  // the "delete" half of each pair
        CAPTURE(name);
        CHECK(lowered(name).find(lowered(tempFolder())) != std::string::npos);
    }
    CHECK(registryText(HKEY_CURRENT_USER, kDesktopKey, "SCRNSAVE.EXE") == kPreviousSaver);
}

TEST_CASE("a damaged setup program is refused by its own check and installs nothing") {
    const struct {
        const char* variable;
        const char* damage;
    } cases[] = {{"SSAVER_SETUP_TRUNCATED", "cut off at half its length"},
                 {"SSAVER_SETUP_CHANGED_BYTE", "one byte of its packed files changed"}};
    for (const auto& damaged : cases) {
        const std::string setup = setupFile(damaged.variable);
        if (setup.empty()) {
            skipCase("the setup programs are made by tests/e2e/installer_test.sh, which runs this suite");
            return;
        }
        CAPTURE(damaged.damage);
        const Snapshot before = takeSnapshot();
        const std::optional<DWORD> exitCode = runToEnd("\"" + setup + "\" /S /ACTIVATE", 60000);
        REQUIRE(exitCode.has_value());
        CHECK(*exitCode != 0);
        const std::string changed = differences(before, takeSnapshot());
        INFO("changed:\n" << changed);
        CHECK(changed.empty());
    }
}

}  // TEST_SUITE
