// A show's Windows Installer package, driven as an administrator's script or
// a deployment tool would drive it: msiexec /i /qn installs it for every user
// and makes it no one's screen saver, the installed show plays, a newer
// version upgrades it in place keeping the stored volume, msiexec /x removes
// it whole; and a package refuses, changing nothing, where what it would
// write is someone else's: a show of the same name by another publisher, the
// show's setup program's install, a folder, ini or .scr of that name. The
// packages are made by ssaver-make and msitools on the build machine; the
// script tests/e2e/msi_test.sh makes them and runs this suite in a fresh Wine
// prefix, naming them in SSAVER_MSI_* variables.
#include "authoring/text_case.h"
#include "harness/harness.h"
#include "harness/setup_run.h"

#include <doctest/doctest.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>

using namespace e2e;
using ssaver::lowered;

namespace {

constexpr const char* kShow = "Tide";
constexpr const char* kEntries = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr const char* kSetupEntry = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\SSaver.Tide";
constexpr const char* kDesktopKey = "Control Panel\\Desktop";
constexpr const char* kPreviousSaver = "C:\\windows\\system32\\previous.scr";
constexpr const char* kLaunchFile = "QuelmLaunch.dat";
// The shows' first slides (see msi_test.sh).
constexpr std::uint32_t kRed = 0xFF0000, kYellow = 0xFFFF00;
// msiexec's exit code for a failed install (ERROR_INSTALL_FAILURE).
constexpr DWORD kInstallFailed = 1603;

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool packagesMade() {
    if (!variable("SSAVER_MSI_FIRST").empty()) return true;
    skipCase("the packages are made by tests/e2e/msi_test.sh, which runs this suite");
    return false;
}

struct Installed {
    explicit Installed(const std::string& name = kShow)
        : products(shellFolder(CSIDL_PROGRAM_FILES) + "\\ssaver\\"),
          product(products + name + "\\"),
          dataFolder(product + "Show\\"),
          scr(systemSaverFolder() + "\\" + name + ".scr"),
          ini(windowsFolder() + "\\" + name + ".ini") {
        // A 32-bit program sees the SysWOW64 folder under System32's name too.
        char system[MAX_PATH];
        scrAlias = std::string(system, GetSystemDirectoryA(system, MAX_PATH)) + "\\" + name + ".scr";
    }
    std::string products, product, dataFolder, scr, ini;
    std::string scrAlias;
};

std::string entryKey(const std::string& productCode) { return std::string(kEntries) + "\\" + productCode; }

// The "Apps & features" entries named `name`, by their keys.
std::vector<std::string> entriesNamed(const std::string& name) {
    std::vector<std::string> found;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEntries, 0, KEY_READ, &key) != ERROR_SUCCESS) return found;
    char subkey[256];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof subkey;
        if (RegEnumKeyExA(key, i, subkey, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        if (registryText(HKEY_LOCAL_MACHINE, std::string(kEntries) + "\\" + subkey, "DisplayName") == name)
            found.emplace_back(subkey);
    }
    RegCloseKey(key);
    return found;
}

std::optional<DWORD> msiexec(const std::string& options, const std::string& package) {
    return runToEnd("msiexec " + options + " \"" + package + "\" /qn", 180000);
}

BOOL CALLBACK collectStaticText(HWND child, LPARAM into) {
    if (windowClass(child) == "Static") *reinterpret_cast<std::string*>(into) += windowCaption(child) + "\n";
    return TRUE;
}

// What a refused install tells the person: the launch condition's message,
// which Windows Installer shows where there is a user interface (under Wine in
// a message box of its own, never in a log). The install again with its
// basic one, and its box read and closed.
std::string refusalMessage(const std::string& package) {
    RunningSaver run(windowsFolder() + "\\system32\\msiexec.exe", "/i \"" + package + "\" /qb");
    HWND box = nullptr;
    const auto dialog = [&] {
        for (HWND window : processWindows(run.processId()))
            if (windowClass(window) == "#32770" && IsWindowVisible(window)) return box = window;
        return box = nullptr;
    };
    std::string text;
    if (waitFor([&] { return dialog() != nullptr; }, 60000)) {
        EnumChildWindows(box, collectStaticText, reinterpret_cast<LPARAM>(&text));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    CHECK(run.waitExit(60000) == kInstallFailed);
    return text;
}

// What an install added to the files: nothing outside its product folder but
// its ini, its .scr and Windows Installer's own copy of the package.
std::string filesAddedElsewhere(const SystemSnapshot& before, const SystemSnapshot& now, const Installed& installed) {
    const std::string cache = lowered(windowsFolder() + "\\Installer\\");
    return e2e::filesAddedElsewhere(before, now, [&](const std::string& path) {
        return path.starts_with(lowered(installed.product)) || path == lowered(installed.products) ||
               path == lowered(installed.ini) || path == lowered(installed.scr) || path == lowered(installed.scrAlias) ||
               path.starts_with(cache);
    });
}

// Windows Installer's own bookkeeping, which its first install makes: the
// folder of its copies of packages and the keys of its registers, empty once
// the package is removed. A value or a file left in them still counts.
std::string differencesOfOurs(const SystemSnapshot& before, const SystemSnapshot& now) {
    static const char* const kOwn[] = {
        "+ file c:\\windows\\installer\\",
        "+ key HKLM\\software\\classes\\installer",
        "+ key HKLM\\software\\microsoft\\windows\\currentversion\\installer\\",
    };
    std::istringstream lines(differences(before, now));
    std::string out, line;
    while (std::getline(lines, line)) {
        const bool own = std::any_of(std::begin(kOwn), std::end(kOwn), [&](const char* prefix) {
            return line == prefix || (line.starts_with(prefix) && line.starts_with("+ key"));
        });
        if (!own) out += line + "\n";
    }
    return out;
}

}  // namespace

TEST_SUITE("msi") {

TEST_CASE("a package installs the show for every user, upgrades it in place and is removed whole") {
    if (!packagesMade()) return;
    const std::string first = variable("SSAVER_MSI_FIRST"), second = variable("SSAVER_MSI_SECOND");
    const std::string firstCode = variable("SSAVER_MSI_FIRST_CODE"), secondCode = variable("SSAVER_MSI_SECOND_CODE");
    setRegistryText(HKEY_CURRENT_USER, kDesktopKey, "SCRNSAVE.EXE", kPreviousSaver);
    const SystemSnapshot before = takeSnapshot();
    const Installed installed;

    REQUIRE(msiexec("/i", first) == DWORD{0});
    checkShowInstalled(filesAddedElsewhere(before, takeSnapshot(), installed), installed.scr, installed.dataFolder,
                       installed.ini);
    CHECK(iniText(installed.ini, "Volume").empty());
    CHECK(entriesNamed(kShow) == std::vector<std::string>{firstCode});
    CHECK(registryText(HKEY_LOCAL_MACHINE, entryKey(firstCode), "Publisher") == "Ann Example");
    CHECK(registryText(HKEY_LOCAL_MACHINE, entryKey(firstCode), "DisplayVersion") == "1.0");
    // Policy's part, not the package's.
    CHECK(registryText(HKEY_CURRENT_USER, kDesktopKey, "SCRNSAVE.EXE") == kPreviousSaver);
    seeSlideOne(installed.scr, kRed);

    // The volume a user stored and the launch file an F12 leaves: the newer
    // version keeps the first and, as the older one goes whole with what the
    // show derived from it, not the second, nor the old show's slides.
    REQUIRE(WritePrivateProfileStringA("Data", "Volume", "12345", installed.ini.c_str()));
    writeBytes(installed.dataFolder + kLaunchFile, "go\r\n");
    REQUIRE(msiexec("/i", second) == DWORD{0});
    CHECK(entriesNamed(kShow) == std::vector<std::string>{secondCode});
    CHECK(registryText(HKEY_LOCAL_MACHINE, entryKey(secondCode), "DisplayVersion") == "2.0");
    CHECK(iniText(installed.ini, "Volume") == "12345");
    CHECK(iniText(installed.ini, "Path") == installed.dataFolder);
    CHECK(exists(installed.dataFolder + "Image002.jpg"));
    CHECK_FALSE(exists(installed.dataFolder + "Image003.jpg"));
    CHECK_FALSE(exists(installed.dataFolder + "Image003.dat"));
    CHECK_FALSE(exists(installed.dataFolder + "Image001.bmp"));  // the old show's converted first picture
    CHECK_FALSE(exists(installed.dataFolder + kLaunchFile));
    seeSlideOne(installed.scr, kYellow);
    writeBytes(installed.dataFolder + kLaunchFile, "go\r\n");

    // The older version does not go back over the newer one.
    {
        const SystemSnapshot upgraded = takeSnapshot();
        CHECK(msiexec("/i", first) == kInstallFailed);
        const std::string changed = differencesOfOurs(upgraded, takeSnapshot());
        INFO("changed:\n" << changed);
        CHECK(changed.empty());
    }

    REQUIRE(runToEnd("msiexec /x " + secondCode + " /qn", 180000) == DWORD{0});
    const std::string left = differencesOfOurs(before, takeSnapshot());
    INFO("left behind:\n" << left);
    CHECK(left.empty());
    CHECK(registryText(HKEY_CURRENT_USER, kDesktopKey, "SCRNSAVE.EXE") == kPreviousSaver);
}

TEST_CASE("a package refuses, changing nothing, where what it would write is not its own") {
    if (!packagesMade()) return;
    const Installed tide;
    const std::string products = tide.products.substr(0, tide.products.size() - 1);
    const std::string first = variable("SSAVER_MSI_FIRST");
    const struct {
        const char* what;
        const char* package;
        std::function<void()> make;
        std::string named;  // in the refusal's message
    } rows[] = {
        {"the data folder", "SSAVER_MSI_FIRST",
         [&] { runUnix("mkdir -p " + shellPath(products) + "/Tide/Show && echo theirs >" + shellPath(products) + "/Tide/Show/theirs.txt"); },
         tide.dataFolder + " already exists"},
        {"the product folder", "SSAVER_MSI_FIRST",
         [&] { runUnix("mkdir -p " + shellPath(products) + "/Tide && echo theirs >" + shellPath(products) + "/Tide/theirs.txt"); },
         tide.product + " already exists"},
        {"the ini", "SSAVER_MSI_FIRST", [&] { writeBytes(tide.ini, "[Data]\r\nPath=C:\\Theirs\\\r\n"); }, tide.ini + " already exists"},
        {"the .scr", "SSAVER_MSI_FIRST", [&] { writeBytes(tide.scr, "MZ theirs"); }, tide.scr + " already exists"},
        {"win.ini, for a show named win", "SSAVER_MSI_WIN", [] {}, "win.ini already exists"},
        {"the show installed by its setup program", "SSAVER_MSI_FIRST",
         [&] { setRegistryText(HKEY_LOCAL_MACHINE, kSetupEntry, "InstallLocation", tide.product.substr(0, tide.product.size() - 1)); },
         "its setup program installed it"},
        {"a show of that name by another publisher", "SSAVER_MSI_OTHER_PUBLISHER",
         [&] { REQUIRE(msiexec("/i", first) == DWORD{0}); }, " already exists and is not this show's"},
    };
    for (const auto& row : rows) {
        CAPTURE(std::string(row.what));
        row.make();
        const SystemSnapshot before = takeSnapshot();
        const std::string package = variable(row.package);
        CHECK(msiexec("/i", package) == kInstallFailed);
        const std::string message = refusalMessage(package);
        INFO("message: " << message);
        CHECK(lowered(message).find(lowered(row.named)) != std::string::npos);
        const std::string changed = differencesOfOurs(before, takeSnapshot());
        INFO("changed:\n" << changed);
        CHECK(changed.empty());
        // Put back the PC as it was: only what the row made goes.
        if (!entriesNamed(kShow).empty()) REQUIRE(runToEnd("msiexec /x " + variable("SSAVER_MSI_FIRST_CODE") + " /qn", 180000) == DWORD{0});
        runUnix("rm -rf " + shellPath(products));
        DeleteFileA(tide.ini.c_str());
        DeleteFileA(tide.scr.c_str());
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kSetupEntry);
    }
    CHECK(exists(windowsFolder() + "\\win.ini"));
    CHECK(entriesNamed(kShow).empty());
}

}  // TEST_SUITE
