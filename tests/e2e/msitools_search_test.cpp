// ssaver-make.exe msi's search for msitools' wixl.exe and msibuild.exe: a
// folder on PATH only, never the current folder nor PATH's empty and relative
// entries, where a show's author may have unpacked anything; none found, it
// says what to install and writes nothing.
#include "harness/harness.h"
#include "harness/setup_run.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <string>

using namespace e2e;

namespace {

std::string windowsPathOf(std::string path) {
    if (path.empty() || path[0] != '/') return path;
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;  // Wine maps "/" to drive Z:
}

}  // namespace

TEST_CASE("ssaver-make.exe msi runs no wixl.exe from the current folder and says what to install") {
    const std::string& saver = builtSaverPath();
    const std::string helper = saver.substr(0, saver.find_last_of("\\/") + 1) + "ssaver-make.exe";
    TempFolder root("msitools");
    const std::string work = root.file("work");
    REQUIRE(CreateDirectoryA(work.c_str(), nullptr));
    REQUIRE(CreateDirectoryA((work + "\\tools").c_str(), nullptr));
    // Stand-ins that would exit 0 as if they had made the package.
    for (const std::string& folder : {work, work + "\\tools"})
        for (const char* tool : {"wixl.exe", "msibuild.exe"})
            REQUIRE(CopyFileA(windowsPathOf(SSAVER_STAND_IN_MAKENSIS).c_str(), (folder + "\\" + tool).c_str(), TRUE));
    DataFolder data;
    data.writeMinimalShow();
    const std::string package = root.file("Sea.msi");
    // On the show's drive: wixl takes its files from one folder.
    const std::string scr = root.file("ssaver.scr");
    REQUIRE(CopyFileA(saver.c_str(), scr.c_str(), TRUE));

    char path[32768];
    const DWORD length = GetEnvironmentVariableA("PATH", path, sizeof path);
    const std::string savedPath(path, length < sizeof path ? length : 0);
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    SetEnvironmentVariableA("PATH", (std::string(";.;tools;") + savedPath).c_str());
    SetCurrentDirectoryA(work.c_str());
    std::string output;
    const std::optional<DWORD> exitCode =
        runToEnd("\"" + helper + "\" msi \"" + package + "\" --name Sea --scr \"" + scr + "\" \"" +
                     data.path().substr(0, data.path().size() - 1) + "\"",
                 60000, &output);
    SetCurrentDirectoryA(current);
    SetEnvironmentVariableA("PATH", savedPath.c_str());
    INFO("output: " << output);
    CHECK(exitCode == DWORD{1});
    CHECK(output.find("wixl.exe was not found on PATH (the current folder is not searched): install msitools") !=
          std::string::npos);
    CHECK_FALSE(exists(package));
    CHECK_FALSE(exists(package + ".wxs"));
    CHECK_FALSE(exists(package + ".building"));
}
