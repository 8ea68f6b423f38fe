// The studio's ways to a show and out with it, driven by keys: a data folder
// named on its command line opens and joins File > Recent shows, which opens
// it again in the next start and drops a folder that is gone, with a
// message; File > Make setup file refuses a name the setup program refuses,
// and says what to install where NSIS is missing or too old, before anything
// is built. That the setup file it makes installs and uninstalls is checked
// with the setup-program tests (installer_test.cpp).
#include "harness/harness.h"
#include "harness/settings_dialog_driver.h"
#include "harness/setup_file_driver.h"
#include "harness/studio_driver.h"
#include "harness/tool_run.h"

#include "studio_win32/recent_shows_key.h"
#include "studio_win32/setup_file_dialog_controls.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

using namespace e2e;
using ssaver::win32::kRecentShowsKey;

namespace {

void pause(int ms) { Sleep(static_cast<DWORD>(timeLimitMs(ms))); }

std::string withoutSeparator(std::string folder) {
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

// The stored list, "1" first.
std::vector<std::string> storedRecentShows() {
    std::vector<std::string> folders;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRecentShowsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return folders;
    for (int n = 1; n <= 6; ++n) {
        char text[MAX_PATH + 1] = "";
        DWORD size = MAX_PATH, type = 0;
        if (RegQueryValueExA(key, std::to_string(n).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text), &size) ==
            ERROR_SUCCESS)
            folders.emplace_back(text);
    }
    RegCloseKey(key);
    return folders;
}

void storeRecentShows(const std::vector<std::string>& folders) {
    RegDeleteKeyW(HKEY_CURRENT_USER, kRecentShowsKey);
    HKEY key = nullptr;
    REQUIRE(RegCreateKeyExW(HKEY_CURRENT_USER, kRecentShowsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) ==
            ERROR_SUCCESS);
    for (std::size_t n = 0; n < folders.size(); ++n)
        RegSetValueExA(key, std::to_string(n + 1).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(folders[n].c_str()),
                       static_cast<DWORD>(folders[n].size() + 1));
    RegCloseKey(key);
}

std::string systemFolder() {
    char path[MAX_PATH];
    return std::string(path, GetSystemDirectoryA(path, MAX_PATH));
}

}  // namespace

TEST_CASE("studio: a data folder on the command line opens and joins Recent shows, which reopens it and drops a gone one") {
    storeRecentShows({});
    TempFolder work("recent");
    DataFolder show;
    show.writeMinimalShow();
    const std::string folder = withoutSeparator(show.path());
    {
        StudioDriver studio(work.path(), "\"" + folder + "\"");
        REQUIRE(studio.waitForRows(1));
        CHECK(studio.report().find("Opened " + folder) != std::string::npos);
        pressKey(VK_F4, true);
        CHECK(studio.run().waitExit(15000) == std::optional<DWORD>(0));
    }
    CHECK(storedRecentShows() == std::vector<std::string>{folder});

    // The next start, with no folder named: File > Recent shows > 1.
    {
        StudioDriver studio(work.path());
        CHECK(studio.rows().empty());
        chooseRecentShow(1);
        REQUIRE(studio.waitForRows(1));
        CHECK(studio.report().find("Opened " + folder) != std::string::npos);
        studio.run().kill();
    }

    // A folder that was moved away since: a message, and it leaves the list.
    const std::string gone = work.file("moved away");
    storeRecentShows({gone, folder});
    {
        StudioDriver studio(work.path());
        chooseRecentShow(1);
        HWND message = studio.waitForDialog();
        REQUIRE(message);
        const std::string text = dialogMessage(message);
        CHECK(text.find(gone) != std::string::npos);
        CHECK(text.find("taken off the recent shows") != std::string::npos);
        pressKey(VK_RETURN);
        CHECK(studio.waitForNoDialog());
        CHECK(studio.rows().empty());
        CHECK(storedRecentShows() == std::vector<std::string>{folder});
        studio.run().kill();
    }
    RegDeleteKeyW(HKEY_CURRENT_USER, kRecentShowsKey);
}

TEST_CASE("studio: Make setup file refuses what the setup program refuses, and a missing or old NSIS, building nothing") {
    TempFolder work("setup-file");
    DataFolder show;
    show.writeMinimalShow();
    const std::string nsisFolder = work.file("nsis");
    CreateDirectoryA(nsisFolder.c_str(), nullptr);
    REQUIRE(CopyFileA(SSAVER_STAND_IN_MAKENSIS, (nsisFolder + "\\makensis.exe").c_str(), FALSE));
    const std::string log = work.file("makensis.log");
    ScopedVariables logVariable;
    logVariable.set("SSAVER_STAND_IN_NSIS_LOG", log);
    const struct {
        const char* what;
        const char* name;
        std::string path;         // PATH as the studio gets it
        const char* nsisVersion;  // what the stand-in's /VERSION prints
        const char* message;
        const char* makensisRuns;  // the stand-in's starts, by their arguments
    } cases[] = {
        {"a reserved device name", "con", nsisFolder + ";" + systemFolder(), "v3.10", "reserved device name CON", ""},
        {"a name that is not a file name", "Sea.", nsisFolder + ";" + systemFolder(), "v3.10", "ends with a dot", ""},
        {"NSIS missing", "Tide", systemFolder(), "v3.10", "install NSIS 3.09 or later", ""},
        {"NSIS too old", "Tide", nsisFolder + ";" + systemFolder(), "v3.08", "CVE-2023-37378", "/VERSION"},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.what));
        DeleteFileA(log.c_str());
        ScopedVariables variables;
        variables.set("PATH", c.path);
        variables.set("SSAVER_STAND_IN_NSIS_VERSION", c.nsisVersion);
        StudioDriver studio(work.path(), "\"" + withoutSeparator(show.path()) + "\"");
        REQUIRE(studio.waitForRows(1));
        HWND dialog = openSetupFileDialog(studio);
        REQUIRE(dialog);
        // The screen saver shipped beside the studio, a setup file beside the show.
        CHECK(fieldText(dialog, ssaver::win32::kSetupScrEdit) ==
              studioPath().substr(0, studioPath().find_last_of('\\') + 1) + "ssaver.scr");
        CHECK(fieldText(dialog, ssaver::win32::kSetupVersionEdit) == "1.0");
        const std::string output = work.file(std::string(c.name) + "-setup.exe");
        setFieldText(dialog, ssaver::win32::kSetupOutputEdit, output);
        // Typed where the keys have letters for it, else put in as a paste.
        const std::string name = c.name;
        if (std::all_of(name.begin(), name.end(), [](char ch) { return std::islower(static_cast<unsigned char>(ch)); }))
            typeShowName(dialog, name);
        else
            setFieldText(dialog, ssaver::win32::kSetupNameEdit, name);
        REQUIRE(fieldText(dialog, ssaver::win32::kSetupNameEdit) == c.name);
        pressKey(VK_RETURN);  // Make
        HWND message = waitForDialogBesides(studio, dialog, 30000);
        REQUIRE(message);
        const std::string text = dialogMessage(message);
        INFO(text);
        CHECK(text.find(c.message) != std::string::npos);
        pressKey(VK_RETURN);
        CHECK(fieldText(dialog, ssaver::win32::kSetupStatus).starts_with("Not made:"));
        CHECK_FALSE(exists(output));
        CHECK_FALSE(exists(output + ".nsi"));
        const std::string runs = exists(log) ? readBytes(log) : "";
        if (std::string(c.makensisRuns).empty()) {
            CHECK(runs.empty());
        } else {
            CHECK(runs.find(c.makensisRuns) != std::string::npos);
            CHECK(runs.find(".nsi") == std::string::npos);  // asked its version, never given the script
        }
        studio.run().kill();
    }
}
