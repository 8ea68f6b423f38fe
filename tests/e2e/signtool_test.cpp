// ssaver-make.exe signs with the Windows SDK's signtool.exe, found on PATH
// only: a stand-in signtool planted on PATH signs, one planted in the current
// folder, under PATH's relative entries or beside the helper is never run, and
// without one the helper says what to install. signtool takes the
// certificate's password on its command line (/p), the one place it reads it
// from; the helper hands it there whole, quotes and backslashes included, and
// puts it on no other command line. signtool's own message is the helper's
// when it fails, and the file is then as it was.
#include "authoring/text_case.h"
#include "harness/harness.h"
#include "harness/tool_run.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace e2e;
using ssaver::lowered;

namespace {

// The stand-in's starts in its log: each its own path, then its arguments.
std::vector<std::vector<std::string>> signtoolCalls(const std::string& log) {
    std::vector<std::vector<std::string>> calls(1);
    if (!exists(log)) return {};
    for (const std::string& line : linesOf(readBytes(log))) {
        if (line.empty()) calls.emplace_back();
        else calls.back().push_back(line);
    }
    calls.pop_back();
    return calls;
}

}  // namespace

TEST_CASE("ssaver-make.exe sign runs signtool from PATH only, the password on its command line alone") {
    enum class Place { path, currentFolder, besideHelper, nowhere };
    struct Case {
        const char* name;
        Place place;
        const char* failure;  // what the stand-in says on failing; nullptr: it signs
    };
    const Case cases[] = {
        {"on PATH", Place::path, nullptr},
        {"on PATH, failing", Place::path, "SignTool Error: The specified PFX password is not correct."},
        {"in the current folder and under PATH's empty, '.' and relative entries only", Place::currentFolder, nullptr},
        {"beside ssaver-make.exe only", Place::besideHelper, nullptr},
        {"nowhere", Place::nowhere, nullptr},
    };
    // Spaces, quotes and backslashes, which a command line must carry whole.
    const std::string password = "pass \"word\" C:\\dir\\ \\\\\"";
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        TempFolder root("signtool");
        const std::string onPath = root.file("bin"), current = root.file("work"), helperFolder = root.file("app");
        for (const std::string& folder : {onPath, current, current + "\\tools", helperFolder})
            REQUIRE(CreateDirectoryA(folder.c_str(), nullptr));
        const std::string package = root.file("Sea package.msi"), log = root.file("signtool.log");
        const std::string pfx = root.file("Ann's cert.pfx");
        writeBytes(package, "a package");
        writeBytes(pfx, "a certificate");
        std::string helper = helperPath();
        if (c.place == Place::besideHelper) {
            REQUIRE(CopyFileA(helper.c_str(), (helperFolder + "\\ssaver-make.exe").c_str(), TRUE));
            helper = helperFolder + "\\ssaver-make.exe";
        }
        std::vector<std::string> planted;
        switch (c.place) {
            case Place::path: planted = {onPath}; break;
            case Place::currentFolder: planted = {current, current + "\\tools"}; break;
            case Place::besideHelper: planted = {helperFolder}; break;
            case Place::nowhere: break;
        }
        for (const std::string& folder : planted)
            REQUIRE(CopyFileA(windowsPathOf(SSAVER_STAND_IN_SIGNTOOL).c_str(), (folder + "\\signtool.exe").c_str(), TRUE));

        ScopedVariables variables;
        const std::string system = environmentVariable("SystemRoot");
        variables.set("PATH", system + "\\system32;" + system + ";;.;tools;" + onPath);
        variables.set("SEA_PFX_PASSWORD", password);
        variables.set("SSAVER_STAND_IN_SIGNTOOL_LOG", log);
        if (c.failure) variables.set("SSAVER_STAND_IN_SIGNTOOL_FAIL", c.failure);

        const Finished run = runIn(helper,
                                   "sign \"" + package + "\" --sign-pfx \"" + pfx +
                                       "\" --sign-password-env SEA_PFX_PASSWORD --timestamp http://ts.example/rfc3161",
                                   current, root.file("output.txt"));
        INFO(run.output);
        const auto calls = signtoolCalls(log);
        if (c.place != Place::path) {
            CHECK(run.exitCode == 1);
            CHECK(calls.empty());  // nothing planted was run
            CHECK(run.output.find("signtool.exe was not found on PATH (the current folder is not searched): install "
                                  "the Windows SDK's signing tools") != std::string::npos);
            CHECK(readBytes(package) == "a package");
            continue;
        }
        REQUIRE(calls.size() == 1);
        const std::vector<std::string>& call = calls.front();
        CHECK(lowered(call[0]) == lowered(onPath + "\\signtool.exe"));
        // The copy it signed lies in a folder of its own, and keeps the package's extension.
        const std::string copy = call.back();
        CHECK(lowered(copy) != lowered(package));
        CHECK(lowered(copy).ends_with(".msi"));
        CHECK_FALSE(exists(copy));  // gone with its folder
        CHECK(std::vector<std::string>(call.begin() + 1, call.end() - 1) ==
              std::vector<std::string>{"sign", "/fd", "SHA256", "/f", pfx, "/p", password, "/tr",
                                       "http://ts.example/rfc3161", "/td", "SHA256"});
        if (c.failure) {
            CHECK(run.exitCode == 1);
            CHECK(run.output.find(std::string("signtool.exe, exit code 1): ") + c.failure) != std::string::npos);
            CHECK(readBytes(package) == "a package");
        } else {
            CHECK(run.exitCode == 0);
            CHECK(readBytes(package) == "a package+signed by the stand-in");
        }
    }
}

TEST_CASE("ssaver-make.exe installer signs a copy of the screen saver, the uninstaller through makensis, and the setup program") {
    TempFolder root("signed setup");
    const std::string onPath = root.file("bin"), log = root.file("signtool.log"), nsisLog = root.file("makensis.log");
    REQUIRE(CreateDirectoryA(onPath.c_str(), nullptr));
    REQUIRE(CopyFileA(windowsPathOf(SSAVER_STAND_IN_SIGNTOOL).c_str(), (onPath + "\\signtool.exe").c_str(), TRUE));
    REQUIRE(CopyFileA(windowsPathOf(SSAVER_STAND_IN_MAKENSIS).c_str(), (onPath + "\\makensis.exe").c_str(), TRUE));
    // What cmd.exe would read as its own, were it not quoted: '&', '(', ')', '^'.
    const std::string pfx = root.file("Ann & Co's (test) ^cert.pfx"), passwordFile = root.file("password.txt");
    const std::string password = "pass \"word\" & more";
    writeBytes(pfx, "a certificate");
    writeBytes(passwordFile, password + "\r\n");
    const std::string scr = root.file("ssaver.scr");
    REQUIRE(CopyFileA(builtSaverPath().c_str(), scr.c_str(), TRUE));
    const std::string scrBefore = readBytes(scr);
    DataFolder data;
    data.writeMinimalShow();

    ScopedVariables variables;
    const std::string system = environmentVariable("SystemRoot");
    variables.set("PATH", system + "\\system32;" + system + ";" + onPath);
    variables.set("SSAVER_STAND_IN_NSIS_VERSION", "v3.10");
    variables.set("SSAVER_STAND_IN_NSIS_LOG", nsisLog);
    variables.set("SSAVER_STAND_IN_SIGNTOOL_LOG", log);
    const std::string setup = root.file("Sea setup.exe");
    const Finished run = runIn(helperPath(),
                               "installer \"" + setup + "\" --name Sea --scr \"" + scr + "\" --sign-pfx \"" + pfx +
                                   "\" --sign-password-file \"" + passwordFile + "\" \"" +
                                   data.path().substr(0, data.path().size() - 1) + "\"",
                               root.path(), root.file("output.txt"));
    INFO(run.output);
    CHECK(run.exitCode == 0);
    CHECK(run.output.find("the signed setup program of Sea") != std::string::npos);
    CHECK(readBytes(scr) == scrBefore);  // the screen saver named is left as it was

    const auto calls = signtoolCalls(log);
    REQUIRE(calls.size() == 3);
    const auto signs = [&](const std::vector<std::string>& call, const std::vector<std::string>& description,
                           const char* extension) {
        std::vector<std::string> expected{"sign", "/fd", "SHA256", "/f", pfx, "/p", password};
        expected.insert(expected.end(), description.begin(), description.end());
        CHECK(std::vector<std::string>(call.begin() + 1, call.end() - 1) == expected);
        CHECK(lowered(call.back()).ends_with(extension));
    };
    signs(calls[0], {"/d", "Sea"}, ".scr");
    signs(calls[1], {}, ".tmp");  // the uninstaller, by ssaver-make.exe as makensis ran it
    signs(calls[2], {"/d", "Sea setup"}, ".exe");
    CHECK(readBytes(setup) ==
          "MZ a stand-in's setup program|MZ a stand-in's uninstaller+signed by the stand-in+signed by the stand-in");
    // The command makensis ran named the password's file, not the password.
    const std::string nsis = readBytes(nsisLog);
    CHECK(lowered(nsis).find(lowered("UninstFinalize IF 1==1 \"" + helperPath() + "\" sign \"")) != std::string::npos);
    CHECK(nsis.find("--sign-password-file \"" + passwordFile + "\"") != std::string::npos);
    CHECK(nsis.find("pass \"word\"") == std::string::npos);
}
