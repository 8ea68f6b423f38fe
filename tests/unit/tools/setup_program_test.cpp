// A show's setup program as the authoring helper makes it: NSIS's makensis
// builds it for the processor of the screen saver it ships, from a script that
// keeps the show's name intact, grants nothing and lists what its uninstaller
// may remove; names, folders and files it cannot ship are refused before
// makensis runs. What the setup program does on Windows is checked under Wine
// (tests/e2e/installer_test.cpp).
#include "authoring/setup_program.h"
#include "tools/setup_program_fixture.h"

#include "base/error.h"
#include "base/file.h"
#include "imaging/scratch_folder.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace ssaver;
using ssaver::test::ScratchFolder;
using namespace ssaver::testing;

namespace {

void writeFile(const std::string& path, const std::string& bytes) {
    File file(path, File::Mode::CreateOrReplace);
    file.write(bytes.data(), bytes.size());
    file.close();
}

#ifndef _WIN32
// makensis is the build machine's; the Windows-side run of these tests has no
// NSIS.
void runMakensisStrictly(const std::string& script) {
    // Every warning an error: a name that NSIS took for a variable would warn.
    const std::string command = "makensis -V1 -WX -INPUTCHARSET UTF8 '" + script + "' >/dev/null";
    if (std::system(command.c_str()) != 0) throw AppError("makensis failed on " + script);
}
#endif

}  // namespace

#ifndef _WIN32
TEST_CASE("the setup program is made for the screen saver's processor, the show's name kept whole") {
    const struct {
        std::uint16_t machine;
        ScrMachine expected;
    } cases[] = {{0x014c, ScrMachine::x86}, {0x8664, ScrMachine::amd64}};
    for (const auto& c : cases) {
        CAPTURE(c.machine);
        ScratchFolder scratch;
        SetupProgramOptions options;
        options.showFolder = writeShow(scratch);
        options.scrFile = scratch.file("ssaver.scr");
        writeFile(options.scrFile, windowsProgram(c.machine));
        options.outputFile = scratch.file("Tide-1.0.exe");
        options.showName = "Sea $HOME & Sky's";
        makeSetupProgram(options, runMakensisStrictly);
        // NSIS's stub is a Windows program for the same processor.
        CHECK(scrMachine(options.outputFile) == c.expected);
        CHECK_FALSE(fileExists(options.outputFile + ".nsi"));
    }
}
#endif

TEST_CASE("names that only look like device names are shows' names") {
    ScratchFolder scratch;
    writeFile(scratch.file("x86.scr"), windowsProgram(0x014c));
    for (const char* name : {"Console", "NULL", "COM10", "LPT0", "Com", "My NUL", "Sea.CON"}) {
        CAPTURE(name);
        SetupProgramOptions options;
        options.showName = name;
        options.showFolder = writeShow(scratch);
        options.scrFile = scratch.file("x86.scr");
        options.outputFile = scratch.file("Tide-1.0.exe");
        CHECK_NOTHROW(setupProgramScript(options));
    }
}

// Wine keeps no security descriptor and enforces no file rights, so what the
// setup program asks of the system is what can be proven: no grant at all.
TEST_CASE("the setup program grants nothing to anyone and writes only under its own product folder") {
    ScratchFolder scratch;
    SetupProgramOptions options;
    options.showName = "Tide";
    options.showFolder = writeShow(scratch);
    options.scrFile = scratch.file("x86.scr");
    writeFile(options.scrFile, windowsProgram(0x014c));
    options.outputFile = scratch.file("Tide-1.0.exe");
    const std::string script = setupProgramScript(options);
    for (const char* grant : {"icacls", "AccessControl", "SetFileSecurity", "SetNamedSecurityInfo", "SECURITY_DESCRIPTOR",
                              "cacls", "RMDir /r", "$APPDATA", "SetShellVarContext"}) {
        CAPTURE(grant);
        CHECK(script.find(grant) == std::string::npos);
    }
    // The uninstaller's list: what was installed, and what the show derives.
    for (const char* file : {"Data.dat", "Image001.dat", "Image001.bmp", "QuelmLaunch.dat"}) {
        CAPTURE(file);
        CHECK(script.find("Push \"$DataFolder\\" + std::string(file) + "\"\n  Call un.RemoveOwnFile") != std::string::npos);
    }
    CHECK(script.find("InstallDir \"${PRODUCTS}\\${PRODUCT}\"") != std::string::npos);
    CHECK(script.find("!define PRODUCTS \"$PROGRAMFILES\\ssaver\"") != std::string::npos);
}

TEST_CASE("the setup program's publisher is the show's author from its dialog texts") {
    ScratchFolder scratch;
    CHECK(showAuthor(writeShow(scratch)) == "Tide Pictures");
}

TEST_CASE("what a setup program cannot ship is refused before makensis runs") {
    ScratchFolder scratch;
    const std::string show = writeShow(scratch);
    const std::string notAShow = scratch.file("pictures");
    std::filesystem::create_directories(notAShow);
    writeFile(notAShow + "/Data.dat", "");
    writeFile(scratch.file("x86.scr"), windowsProgram(0x014c));
    writeFile(scratch.file("arm64.scr"), windowsProgram(0xAA64));
    writeFile(scratch.file("text.scr"), std::string(200, 'x'));
    const struct {
        const char* name;
        std::string folder;
        const char* scr;
        const char* refusal;
    } cases[] = {
        {"Sea/Sky", show, "x86.scr", "cannot be a Windows file name"},
        {"Sea:Sky", show, "x86.scr", "cannot be a Windows file name"},
        {"Sea.", show, "x86.scr", "ends with a dot"},
        {"Sea ${SCR}", show, "x86.scr", "'${'"},
        {"NUL", show, "x86.scr", "reserved device name NUL"},
        {"con", show, "x86.scr", "reserved device name CON"},
        {"NUL.txt", show, "x86.scr", "reserved device name NUL"},
        {"com1.show", show, "x86.scr", "reserved device name COM1"},
        {"Lpt9", show, "x86.scr", "reserved device name LPT9"},
        {"aux.tar.gz", show, "x86.scr", "reserved device name AUX"},
        {"PRN", show, "x86.scr", "reserved device name PRN"},
        {"", show, "x86.scr", "must not be empty"},
        {"Sea", notAShow, "x86.scr", "is not a show"},
        {"Sea", scratch.file("missing"), "x86.scr", "no such folder"},
        {"Sea", show, "arm64.scr", "other than x86"},
        {"Sea", show, "text.scr", "is not a Windows program"},
        {"Sea", show, "missing.scr", "File not found"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.refusal);
        SetupProgramOptions options;
        options.showName = c.name;
        options.showFolder = c.folder;
        options.scrFile = scratch.file(c.scr);
        options.outputFile = scratch.file("Tide-1.0.exe");
        bool compiled = false;
        try {
            makeSetupProgram(options, [&](const std::string&) { compiled = true; });
            FAIL("not refused");
        } catch (const AppError& error) {
            CHECK(std::string(error.what()).find(c.refusal) != std::string::npos);
        }
        CHECK_FALSE(compiled);
    }
}

