// A show's setup program, driven as an administrator's script would drive it:
// installed silently, with and without /ACTIVATE, played, reinstalled over
// itself with a newer show, uninstalled silently, and refused where what it
// would write is not its own or a link lies on its way, or where the PC's code
// page cannot write the folder the screen saver reads; damaged copies refused. The setup programs are made by ssaver-make and NSIS on the build
// machine; the script tests/e2e/installer_test.sh makes them and runs this
// suite in a fresh Wine prefix, naming them in SSAVER_SETUP_* variables.
#include "authoring/text_case.h"
#include "harness/harness.h"
#include "harness/show_driver.h"
#include "harness/setup_file_driver.h"
#include "harness/setup_run.h"
#include "harness/slide_screen.h"
#include "harness/studio_driver.h"
#include "harness/tool_run.h"

#include "studio_win32/setup_file_dialog_controls.h"

#include <doctest/doctest.h>

#include <shlobj.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>

using namespace e2e;
using ssaver::lowered;

namespace {

constexpr const char* kShow = "Tide";
constexpr const char* kUninstallKeys = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\SSaver.";
const std::string kUninstallKey = std::string(kUninstallKeys) + kShow;
constexpr const char* kLaunchFile = "QuelmLaunch.dat";
constexpr const char* kDesktopKey = "Control Panel\\Desktop";
// Set before the install: the saver the uninstaller must put back.
constexpr const char* kPreviousSaver = "C:\\windows\\system32\\previous.scr";
// The shows' first slides (see installer_test.sh).
constexpr std::uint32_t kRed = 0xFF0000, kYellow = 0xFFFF00;

std::string setupFile(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? value : "";
}


struct Installed {
    explicit Installed(const std::string& name = kShow)
        : products(shellFolder(CSIDL_PROGRAM_FILES) + "\\ssaver\\"),
          product(products + name + "\\"),
          dataFolder(product + "Show\\"),
          uninstaller(product + "Uninstall.exe"),
          scr(systemSaverFolder() + "\\" + name + ".scr"),
          ini(windowsFolder() + "\\" + name + ".ini"),
          key(kUninstallKeys + name) {
        // A 32-bit program sees the SysWOW64 folder under System32's name too.
        char system[MAX_PATH];
        scrAlias = std::string(system, GetSystemDirectoryA(system, MAX_PATH)) + "\\" + name + ".scr";
    }
    std::string products;  // every show's product folder lies in this one
    std::string product, dataFolder, uninstaller, scr, ini, key;
    std::string scrAlias;

    std::string quietUninstall() const { return "\"" + uninstaller + "\" /S"; }
    // The uninstaller in its own folder, not a copy in temp: its exit code is
    // its own.
    std::string quietUninstallInPlace() const {
        return quietUninstall() + " _?=" + product.substr(0, product.size() - 1);
    }
};

// Uninstalls quietly as Apps & features would, and waits for the copy in the
// temp folder that goes on with the work to remove the uninstaller.
void uninstall(const Installed& installed) {
    REQUIRE(runToEnd(installed.quietUninstall(), 120000) == DWORD{0});
    CHECK(waitFor([&] { return !exists(installed.uninstaller); }, 60000));
    // The copy's last steps follow its deletion of the uninstaller.
    CHECK(waitFor([&] { return !exists(installed.ini); }, 10000));
    Sleep(500);
}

// What an install added to the files: nothing outside its product folder but
// its ini and its .scr.
std::string filesAddedElsewhere(const SystemSnapshot& before, const SystemSnapshot& now, const Installed& installed) {
    return e2e::filesAddedElsewhere(before, now, [&](const std::string& path) {
        return path.starts_with(lowered(installed.product)) || path == lowered(installed.products) ||
               path == lowered(installed.ini) || path == lowered(installed.scr) || path == lowered(installed.scrAlias);
    });
}

// A first install of the three-slide show of installer_test.sh: its files
// where they belong and nothing elsewhere, the ini naming its data folder,
// and its "Apps & features" entry.
void checkFirstInstall(const SystemSnapshot& before, const Installed& installed, const std::string& name,
                       const std::string& version, const std::string& publisher) {
    checkShowInstalled(filesAddedElsewhere(before, takeSnapshot(), installed), installed.scr, installed.dataFolder,
                       installed.ini);
    CHECK(registryText(HKEY_LOCAL_MACHINE, installed.key, "DisplayName") == name);
    CHECK(registryText(HKEY_LOCAL_MACHINE, installed.key, "DisplayVersion") == version);
    CHECK(registryText(HKEY_LOCAL_MACHINE, installed.key, "Publisher") == publisher);
    CHECK(registryNumber(HKEY_LOCAL_MACHINE, installed.key, "EstimatedSize").value_or(0) > 0);
    const std::string quietUninstall = registryText(HKEY_LOCAL_MACHINE, installed.key, "QuietUninstallString").value_or("");
    const std::string uninstaller = registryText(HKEY_LOCAL_MACHINE, installed.key, "UninstallString").value_or("");
    CHECK(uninstaller == "\"" + installed.uninstaller + "\"");
    CHECK(quietUninstall == installed.quietUninstall());
}

bool setupProgramsMade() {
    if (!setupFile("SSAVER_SETUP_FIRST").empty()) return true;
    skipCase("the setup programs are made by tests/e2e/installer_test.sh, which runs this suite");
    return false;
}

}  // namespace

TEST_SUITE("installer") {

TEST_CASE("a silent install makes the show the user's screen saver only when /ACTIVATE asks") {
    if (!setupProgramsMade()) return;
    const struct {
        const char* options;
        bool activates;
    } rows[] = {{"/S", false}, {"/S /ACTIVATE", true}};
    for (const auto& row : rows) {
        CAPTURE(std::string(row.options));
        setRegistryText(HKEY_CURRENT_USER, kDesktopKey, "SCRNSAVE.EXE", kPreviousSaver);
        setRegistryText(HKEY_CURRENT_USER, kDesktopKey, "ScreenSaveActive", "0");
        const SystemSnapshot before = takeSnapshot();
        const Installed installed;
        REQUIRE(runToEnd("\"" + setupFile("SSAVER_SETUP_FIRST") + "\" " + row.options, 120000) == DWORD{0});
        REQUIRE(exists(installed.scr));
        const std::string saver = registryText(HKEY_CURRENT_USER, kDesktopKey, "SCRNSAVE.EXE").value_or("");
        CHECK(lowered(saver) == lowered(row.activates ? installed.scr : std::string(kPreviousSaver)));
        CHECK(registryText(HKEY_CURRENT_USER, kDesktopKey, "ScreenSaveActive").value_or("(none)") ==
              std::string(row.activates ? "1" : "0"));
        uninstall(installed);
        CHECK(registryText(HKEY_CURRENT_USER, kDesktopKey, "SCRNSAVE.EXE") == kPreviousSaver);
        CHECK(registryText(HKEY_CURRENT_USER, kDesktopKey, "ScreenSaveActive") == "0");
        const std::string left = differences(before, takeSnapshot());
        INFO("left behind:\n" << left);
        CHECK(left.empty());
    }
}

TEST_CASE("installed silently, reinstalled over itself and uninstalled without a trace") {
    if (!setupProgramsMade()) return;
    const std::string first = setupFile("SSAVER_SETUP_FIRST"), second = setupFile("SSAVER_SETUP_SECOND");
    setRegistryText(HKEY_CURRENT_USER, kDesktopKey, "SCRNSAVE.EXE", kPreviousSaver);
    const std::string virtualStore = shellFolder(CSIDL_LOCAL_APPDATA) + "\\VirtualStore";
    CreateDirectoryA(virtualStore.c_str(), nullptr);
    CreateDirectoryA((virtualStore + "\\Windows").c_str(), nullptr);
    const SystemSnapshot before = takeSnapshot();
    const Installed installed;

    REQUIRE(runToEnd("\"" + first + "\" /S /ACTIVATE", 120000) == DWORD{0});
    checkFirstInstall(before, installed, kShow, "1.0", "Ann Example");
    // Made for the .scr it installs: the icon the preview finds by that name.
    CHECK(exists(installed.dataFolder + kShow + ".ico"));

    seeSlideOne(installed.scr, kRed);
    // The show converted its first JPEG slide into a bitmap in the data folder.
    CHECK(exists(installed.dataFolder + "Image001.bmp"));
    {
        RunningSaver dialog(installed.scr, "/c");
        CHECK(waitFor([&] { return findProcessWindow(dialog.processId(), "Settings...") != nullptr; }, 10000));
        dialog.kill();
    }

    // The volume the user stored in the settings dialog, and the launch file
    // an F12 leaves: a newer show keeps the first and, as an upgrade removes
    // what the old install wrote and what the show derived from it, not the
    // second, nor the old show's slides and converted pictures.
    REQUIRE(WritePrivateProfileStringA("Data", "Volume", "12345", installed.ini.c_str()));
    writeBytes(installed.dataFolder + kLaunchFile, "go\r\n");
    REQUIRE(exists(installed.dataFolder + "Image003.jpg"));
    REQUIRE(runToEnd("\"" + second + "\" /S /ACTIVATE", 120000) == DWORD{0});
    CHECK(iniText(installed.ini, "Volume") == "12345");
    CHECK(iniText(installed.ini, "Path") == installed.dataFolder);
    CHECK(exists(installed.dataFolder + "Image002.jpg"));
    CHECK_FALSE(exists(installed.dataFolder + "Image003.jpg"));  // the old show's third slide
    CHECK_FALSE(exists(installed.dataFolder + "Image003.dat"));
    CHECK_FALSE(exists(installed.dataFolder + "Image001.bmp"));  // the old show's converted first picture
    CHECK_FALSE(exists(installed.dataFolder + kLaunchFile));
    CHECK(registryText(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayVersion") == "2.0");
    // The author as the newer show's settings dialog names it.
    CHECK(registryText(HKEY_LOCAL_MACHINE, kUninstallKey, "Publisher") == "Tide Pictures");
    seeSlideOne(installed.scr, kYellow);
    writeBytes(installed.dataFolder + kLaunchFile, "go\r\n");
    // The user's own copy of the ini, as Windows redirects a standard user's
    // write, goes with the show.
    writeBytes(virtualStore + "\\Windows\\" + kShow + ".ini", "[Data]\r\nVolume=2000\r\n");

    uninstall(installed);
    const std::string left = differences(before, takeSnapshot());
    INFO("left behind:\n" << left);
    CHECK(left.empty());
    // Whatever waits for the restart is the uninstaller's copy of itself in
    // the temp folder, and that folder.
    for (const std::string& name : pendingDeletions()) {
        CAPTURE(name);
        CHECK(isUninstallerCopy(pendingPath(name)));
    }
    CHECK(registryText(HKEY_CURRENT_USER, kDesktopKey, "SCRNSAVE.EXE") == kPreviousSaver);
    RemoveDirectoryA((virtualStore + "\\Windows").c_str());
    RemoveDirectoryA(virtualStore.c_str());
}

TEST_CASE("a show is installed under its own name, beside folders named like it, and leaves them as they were") {
    if (!setupProgramsMade()) return;
    // Folders of that name elsewhere, each with a file of its own.
    const std::string programData = shellFolder(CSIDL_COMMON_APPDATA) + "\\Microsoft";
    const std::string programFiles = shellFolder(CSIDL_PROGRAM_FILES) + "\\Microsoft";
    CreateDirectoryA(programData.c_str(), nullptr);
    CreateDirectoryA(programFiles.c_str(), nullptr);
    writeBytes(programData + "\\theirs.txt", "not the show's\r\n");
    writeBytes(programFiles + "\\theirs.txt", "not the show's\r\n");
    const struct {
        const char* variable;
        const char* name;
    } rows[] = {{"SSAVER_SETUP_MICROSOFT", "Microsoft"}, {"SSAVER_SETUP_ODD_NAME", "Sea $HOME & Sky's"}};
    for (const auto& row : rows) {
        CAPTURE(std::string(row.name));
        const SystemSnapshot before = takeSnapshot();
        const Installed installed(row.name);
        REQUIRE(runToEnd("\"" + setupFile(row.variable) + "\" /S", 120000) == DWORD{0});
        // Each NSIS variable and character of the name kept as it is.
        CHECK(registryText(HKEY_LOCAL_MACHINE, installed.key, "DisplayName").value_or("(none)") == std::string(row.name));
        CHECK(exists(installed.scr));
        CHECK(exists(installed.dataFolder + "Data.dat"));
        // The show's icon, made for Tide.scr, under the name of the .scr installed.
        CHECK(exists(installed.dataFolder + row.name + ".ico"));
        CHECK_FALSE(exists(installed.dataFolder + "Tide.ico"));
        CHECK(iniText(installed.ini, "Path") == installed.dataFolder);
        const std::string elsewhere = filesAddedElsewhere(before, takeSnapshot(), installed);
        INFO("installed outside the product folder, the ini and the .scr:\n" << elsewhere);
        CHECK(elsewhere.empty());
        uninstall(installed);
        const std::string left = differences(before, takeSnapshot());
        INFO("changed:\n" << left);
        CHECK(left.empty());
    }
    CHECK(readBytes(programData + "\\theirs.txt") == "not the show's\r\n");
    CHECK(readBytes(programFiles + "\\theirs.txt") == "not the show's\r\n");
}

TEST_CASE("a show named in the code page of the PC is installed and plays; one named outside it is refused") {
    if (!setupProgramsMade()) return;
    // Its pictures came from "Fotos Café" and its sub-folder "Фото"; its name
    // here in Windows-1252, the code page of the 8-bit calls under Wine.
    const Installed cafe("Caf\xE9");
    const SystemSnapshot before = takeSnapshot();
    REQUIRE(runToEnd("\"" + setupFile("SSAVER_SETUP_CAFE") + "\" /S", 120000) == DWORD{0});
    CHECK(registryText(HKEY_LOCAL_MACHINE, cafe.key, "DisplayName").value_or("(none)") == "Caf\xE9");
    CHECK(exists(cafe.dataFolder + slideName(2, ".jpg")));
    CHECK(iniText(cafe.ini, "Path") == cafe.dataFolder);
    seeSlideOne(cafe.scr, kRed);
    uninstall(cafe);
    const std::string left = differences(before, takeSnapshot());
    INFO("changed:\n" << left);
    CHECK(left.empty());

    // The screen saver would read "C:\Program Files\ssaver\????\Show\".
    std::string log;
    const std::optional<DWORD> exitCode = runToEnd("\"" + setupFile("SSAVER_SETUP_CYRILLIC") + "\" /S", 60000, &log);
    REQUIRE(exitCode.has_value());
    CHECK(*exitCode == 2);
    INFO("log: " << log);
    CHECK(log.find("cannot be installed on this PC: the screen saver reads the folder of its pictures") !=
          std::string::npos);
    const std::string changed = differences(before, takeSnapshot());
    INFO("changed:\n" << changed);
    CHECK(changed.empty());
}

TEST_CASE("a setup program refuses, changing nothing, where what it would write is not its own or a link is on its way") {
    if (!setupProgramsMade()) return;
    const Installed tide;
    const std::string elsewhere = "C:\\ssaver-elsewhere";
    const std::string products = tide.products.substr(0, tide.products.size() - 1);
    const struct {
        const char* what;
        const char* variable;
        std::function<void()> make;  // with a file in what it makes
        std::string named;           // in the refusal's log line
    } rows[] = {
        {"the data folder", "SSAVER_SETUP_FIRST",
         [&] { runUnix("mkdir -p " + shellPath(products) + "/Tide/Show && echo theirs >" + shellPath(products) + "/Tide/Show/theirs.txt"); },
         "already exists"},
        {"the uninstaller's folder", "SSAVER_SETUP_FIRST",
         [&] { runUnix("mkdir -p " + shellPath(products) + "/Tide && echo theirs >" + shellPath(products) + "/Tide/theirs.txt"); },
         "already exists"},
        {"the ini", "SSAVER_SETUP_FIRST", [&] { writeBytes(tide.ini, "[Data]\r\nPath=C:\\Theirs\\\r\n"); },
         tide.ini + " already exists"},
        {"the .scr", "SSAVER_SETUP_FIRST", [&] { writeBytes(tide.scr, "MZ theirs"); }, tide.scr + " already exists"},
        {"win.ini, for a show named win", "SSAVER_SETUP_WIN", [] {}, "win.ini already exists"},
        {"an entry of that name for another folder", "SSAVER_SETUP_FIRST",
         [&] { setRegistryText(HKEY_LOCAL_MACHINE, kUninstallKey, "InstallLocation", "C:\\Theirs"); },
         "entry"},
        {"a link on the way to the product folder", "SSAVER_SETUP_FIRST",
         [&] {
             runUnix("mkdir -p " + shellPath(elsewhere) + " && echo theirs >" + shellPath(elsewhere) + "/theirs.txt && ln -s " +
                     shellPath(elsewhere) + " " + shellPath(products));
             REQUIRE(isReparsePoint(products));
         },
         "junction"},
        {"a link as the data folder", "SSAVER_SETUP_FIRST",
         [&] {
             runUnix("mkdir -p " + shellPath(elsewhere) + " " + shellPath(products) + "/Tide && echo theirs >" + shellPath(elsewhere) +
                     "/theirs.txt && ln -s " + shellPath(elsewhere) + " " + shellPath(products) + "/Tide/Show");
             REQUIRE(isReparsePoint(tide.dataFolder.substr(0, tide.dataFolder.size() - 1)));
         },
         "junction"},
    };
    for (const auto& row : rows) {
        CAPTURE(std::string(row.what));
        row.make();
        const SystemSnapshot before = takeSnapshot();
        std::string log;
        const std::optional<DWORD> exitCode = runToEnd("\"" + setupFile(row.variable) + "\" /S /ACTIVATE", 60000, &log);
        REQUIRE(exitCode.has_value());
        CHECK(*exitCode != 0);
        INFO("log: " << log);
        CHECK(lowered(log).find(lowered(row.named)) != std::string::npos);
        const std::string changed = differences(before, takeSnapshot());
        INFO("changed:\n" << changed);
        CHECK(changed.empty());
        // Put back the PC as it was: only what the row made goes.
        runUnix("rm -rf " + shellPath(products) + " " + shellPath(elsewhere));
        DeleteFileA(tide.ini.c_str());
        DeleteFileA(tide.scr.c_str());
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey.c_str());
    }
    CHECK(exists(windowsFolder() + "\\win.ini"));
}

TEST_CASE("links planted in and on an installed show are not followed by its upgrade nor its uninstall") {
    if (!setupProgramsMade()) return;
    const Installed installed;
    const std::string target = "C:\\ssaver-target";
    const std::string data = installed.dataFolder.substr(0, installed.dataFolder.size() - 1);
    // The target's files carry the names the show's uninstaller removes.
    const std::vector<std::string> targetFiles = {"kept.txt", "Data.dat", "Image001.jpg", "Image002.bmp", kLaunchFile};
    runUnix("mkdir -p " + shellPath(target) + " && cd " + shellPath(target) + " && for f in kept.txt Data.dat Image001.jpg Image002.bmp " +
            kLaunchFile + "; do echo \"target's $f\" >\"$f\"; done");
    const auto targetIntact = [&] {
        for (const std::string& file : targetFiles) {
            CAPTURE(file);
            REQUIRE(exists(target + "\\" + file));
            CHECK(readBytes(target + "\\" + file) == "target's " + file + "\n");
        }
    };
    REQUIRE(runToEnd("\"" + setupFile("SSAVER_SETUP_FIRST") + "\" /S", 120000) == DWORD{0});
    // Inside the data folder: folder links, one by the launch request's name,
    // a second link to a file of the target by the name of a picture the show
    // derives, and a file of the administrator's own. (Wine 8 shows a Unix
    // link to a file as a plain file of one link, so a file link cannot be
    // planted here.)
    runUnix("ln -s " + shellPath(target) + " " + shellPath(data) + "/planted && ln -s " + shellPath(target) + " " + shellPath(data) +
            "/" + kLaunchFile + " && ln " + shellPath(target) + "/Image002.bmp " + shellPath(data) + "/Image002.bmp");
    REQUIRE(isReparsePoint(data + "\\planted"));
    REQUIRE(isReparsePoint(installed.dataFolder + kLaunchFile));
    writeBytes(installed.dataFolder + "Notes.txt", "the administrator's\r\n");

    REQUIRE(runToEnd("\"" + setupFile("SSAVER_SETUP_SECOND") + "\" /S", 120000) == DWORD{0});
    targetIntact();
    CHECK(readBytes(installed.dataFolder + "Notes.txt") == "the administrator's\r\n");
    CHECK(isReparsePoint(data + "\\planted"));
    CHECK(exists(installed.dataFolder + "Image002.bmp"));  // passed over: a second link
    CHECK_FALSE(exists(installed.dataFolder + "Image003.jpg"));

    // The data folder itself a link: neither the upgrade nor the uninstall
    // goes through it.
    REQUIRE(MoveFileA(data.c_str(), (data + ".real").c_str()));
    runUnix("ln -s " + shellPath(target) + " " + shellPath(data));
    REQUIRE(isReparsePoint(data));
    std::string log;
    CHECK(runToEnd("\"" + setupFile("SSAVER_SETUP_SECOND") + "\" /S", 120000, &log).value_or(0) != 0);
    CHECK(log.find("junction") != std::string::npos);
    targetIntact();
    CHECK(runToEnd(installed.quietUninstallInPlace(), 120000).value_or(0) != 0);
    targetIntact();
    CHECK(exists(installed.uninstaller));
    CHECK(exists(installed.ini));
    runUnix("rm " + shellPath(data));
    REQUIRE(MoveFileA((data + ".real").c_str(), data.c_str()));
    // A user's VirtualStore a link to the target, which holds an ini of the
    // show's name where the user's redirected copy would be.
    const std::string virtualStore = shellFolder(CSIDL_LOCAL_APPDATA) + "\\VirtualStore";
    REQUIRE_FALSE(exists(virtualStore));
    runUnix("mkdir " + shellPath(target) + "/Windows && echo \"target's ini\" >" + shellPath(target) + "/Windows/" + kShow +
            ".ini && ln -s " + shellPath(target) + " " + shellPath(virtualStore));
    REQUIRE(exists(virtualStore + "\\Windows\\" + kShow + ".ini"));

    uninstall(installed);
    targetIntact();
    CHECK(readBytes(target + "\\Windows\\" + kShow + ".ini") == "target's ini\n");
    CHECK(readBytes(installed.dataFolder + "Notes.txt") == "the administrator's\r\n");
    CHECK(isReparsePoint(data + "\\planted"));
    CHECK(isReparsePoint(installed.dataFolder + kLaunchFile));
    CHECK(exists(installed.dataFolder + "Image002.bmp"));
    CHECK_FALSE(exists(installed.dataFolder + "Data.dat"));
    CHECK_FALSE(exists(installed.dataFolder + "Image001.jpg"));
    CHECK_FALSE(exists(installed.scr));
    CHECK_FALSE(registryText(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName").has_value());
    runUnix("rm -rf " + shellPath(installed.product) + " " + shellPath(target) + " " + shellPath(virtualStore));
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
        const SystemSnapshot before = takeSnapshot();
        const std::optional<DWORD> exitCode = runToEnd("\"" + setup + "\" /S /ACTIVATE", 60000);
        REQUIRE(exitCode.has_value());
        CHECK(*exitCode != 0);
        const std::string changed = differences(before, takeSnapshot());
        INFO("changed:\n" << changed);
        CHECK(changed.empty());
    }
}

struct WindowSearch {
    std::string caption;
    DWORD exceptProcess;
    HWND found = nullptr;
};

BOOL CALLBACK takeWindowStartingWith(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search->exceptProcess || !IsWindowVisible(window)) return TRUE;
    if (!windowCaption(window).starts_with(search->caption)) return TRUE;
    search->found = window;
    return FALSE;
}

// A program's top-level window whose caption begins with `caption`, of any
// process but `exceptProcess`.
HWND topLevelWindowStartingWith(const std::string& caption, DWORD exceptProcess) {
    WindowSearch search{caption, exceptProcess};
    EnumWindows(takeWindowStartingWith, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_CASE("a setup file made in the studio is offered to run, and installs, plays and uninstalls without a trace") {
    if (!setupProgramsMade()) return;
    // A makensis.exe on PATH that hands the compile to the build machine's
    // makensis, which makes the setup program as it does for ssaver-make;
    // the version check it passes is the search's own test's.
    const std::string makensis = setupFile("SSAVER_MAKENSIS_FORWARD");
    REQUIRE_FALSE(makensis.empty());
    const TempFolder nsis("nsis", setupScratch().path());
    REQUIRE(CopyFileA(SSAVER_STAND_IN_MAKENSIS, nsis.file("makensis.exe").c_str(), FALSE));
    const std::string setup = setupScratch().file("Harbour-setup.exe");
    {
        ScopedVariables variables;
        variables.set("PATH", nsis.path() + ";" + environmentVariable("PATH"));
        variables.set("SSAVER_STAND_IN_NSIS_FORWARD", makensis);
        variables.set("SSAVER_STAND_IN_NSIS_VERSION", "v3.10");
        StudioDriver studio(setupScratch().path(), "\"" + setupFile("SSAVER_SETUP_SHOW") + "\"");
        REQUIRE(studio.waitForRows(3));
        HWND dialog = openSetupFileDialog(studio);
        REQUIRE(dialog);
        typeShowName(dialog, "harbour");
        setFieldText(dialog, ssaver::win32::kSetupVersionEdit, "3.1");
        setFieldText(dialog, ssaver::win32::kSetupPublisherEdit, "Harbour Pictures");
        setFieldText(dialog, ssaver::win32::kSetupOutputEdit, setup);
        pressKey(VK_RETURN);  // Make
        HWND offer = waitForDialogBesides(studio, dialog, 300000);
        REQUIRE(offer);
        const std::string text = dialogMessage(offer);
        INFO(text);
        CHECK(text.find("Made " + setup) != std::string::npos);
        CHECK(text.find("Run it now?") != std::string::npos);
        CHECK(exists(setup));
        CHECK_FALSE(exists(setup + ".nsi"));
        pressKey('Y');
        // The setup program just made starts, in its own window.
        HWND started = nullptr;
        CHECK(waitFor([&] { return (started = topLevelWindowStartingWith("harbour", studio.run().processId())); }, 60000));
        if (started) {
            DWORD process = 0;
            GetWindowThreadProcessId(started, &process);
            if (HANDLE running = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process)) {
                TerminateProcess(running, 1);
                WaitForSingleObject(running, 10000);
                CloseHandle(running);
            }
        }
        studio.run().kill();
    }

    const Installed installed("harbour");
    // A first install, where no show is: the folder of every show's product
    // folder, which a case before may have left empty, goes with the last show.
    RemoveDirectoryA(installed.products.substr(0, installed.products.size() - 1).c_str());
    const SystemSnapshot before = takeSnapshot();
    REQUIRE(runToEnd("\"" + setup + "\" /S", 120000) == DWORD{0});
    checkFirstInstall(before, installed, "harbour", "3.1", "Harbour Pictures");
    seeSlideOne(installed.scr, kRed);
    uninstall(installed);
    const std::string left = differences(before, takeSnapshot());
    INFO("left behind:\n" << left);
    CHECK(left.empty());
}

}  // TEST_SUITE
