// Make setup file's request: the publisher the dialog suggests from the
// show's links, and what it refuses before anything is built, in the setup
// program's own terms, so that the studio refuses what ssaver-make does.
#include "studio/setup_file_request.h"

#include "imaging/scratch_folder.h"
#include "tools/setup_program_fixture.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <string>

using namespace ssaver;
using namespace ssaver::testing;

TEST_CASE("the suggested publisher comes from the web link's host, else the e-mail's domain, else the captions") {
    const struct {
        const char* webTarget;
        const char* webCaption;
        const char* email;
        const char* emailCaption;
        const char* publisher;
    } cases[] = {
        {"https://www.tide-pictures.example/shows/ocean.html", "Visit us", "ann@mail.example", "", "tide-pictures.example"},
        {"http://user@Tide.example:8080?x=1", "", "", "", "Tide.example"},
        {"tide.example/contact", "", "", "", "tide.example"},
        {"", "", "mailto:ann@tide.example?subject=Hello", "Write", "tide.example"},
        {"", "", "ann.example", "", ""},
        {"", "Tide Pictures", "", "Ann", "Tide Pictures"},
        {"", "", "", "Ann Example", "Ann Example"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        CAPTURE(c.webTarget);
        CAPTURE(c.email);
        ShowWideValues values;
        values.webLinkTarget = c.webTarget;
        values.webLinkCaption = c.webCaption;
        values.emailAddress = c.email;
        values.emailCaption = c.emailCaption;
        CHECK(suggestedPublisher(values) == c.publisher);
    }
}

TEST_CASE("a setup file request is refused before anything is built, for what the setup program refuses") {
    test::ScratchFolder scratch;
    const std::string show = writeShow(scratch);
    writeSetupFile(scratch.file("ssaver.scr"), windowsProgram(0x014c));
    writeSetupFile(scratch.file("arm64.scr"), windowsProgram(0xAA64));
    const std::string absoluteOut = std::filesystem::absolute(scratch.file("Tide-setup.exe")).string();
    const struct {
        const char* what;
        std::string name;
        std::string version;
        std::string scr;
        std::string output;
        std::string folder;
        const char* refusal;  // "": it may be built
    } cases[] = {
        {"the name is a reserved device name", "CON", "1.0", scratch.file("ssaver.scr"), absoluteOut, show,
         "reserved device name CON"},
        {"with an extension and any case", "lpt1.show", "1.0", scratch.file("ssaver.scr"), absoluteOut, show,
         "reserved device name LPT1"},
        {"the name is not a file name", "Sea/Sky", "1.0", scratch.file("ssaver.scr"), absoluteOut, show,
         "cannot be a Windows file name"},
        {"NSIS would read the name as a define", "Sea ${SCR}", "1.0", scratch.file("ssaver.scr"), absoluteOut, show,
         "'${'"},
        {"the name is empty", "", "1.0", scratch.file("ssaver.scr"), absoluteOut, show, "is empty"},
        {"the version is empty", "Tide", "", scratch.file("ssaver.scr"), absoluteOut, show, "version is empty"},
        {"the setup file has no folder", "Tide", "1.0", scratch.file("ssaver.scr"), "Tide-setup.exe", show,
         "with its folder"},
        {"the setup file is a device", "Tide", "1.0", scratch.file("ssaver.scr"),
         std::filesystem::absolute(scratch.file("nul.exe")).string(), show, "reserved device name NUL"},
        {"the setup file is no program", "Tide", "1.0", scratch.file("ssaver.scr"),
         std::filesystem::absolute(scratch.file("Tide-setup.txt")).string(), show, "end with .exe"},
        {"the setup file's folder is missing", "Tide", "1.0", scratch.file("ssaver.scr"),
         std::filesystem::absolute(scratch.file("missing/Tide-setup.exe")).string(), show, "does not exist"},
        {"the setup file would land in the show", "Tide", "1.0", scratch.file("ssaver.scr"),
         std::filesystem::absolute(show + "/Tide-setup.exe").string(), show, "outside the show's data folder"},
        {"the screen saver is for another processor", "Tide", "1.0", scratch.file("arm64.scr"), absoluteOut, show,
         "other than x86"},
        {"the screen saver is missing", "Tide", "1.0", scratch.file("missing.scr"), absoluteOut, show,
         "missing.scr"},
        {"the show was never saved", "Tide", "1.0", scratch.file("ssaver.scr"), absoluteOut, "", "Save the show first"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        const SetupFileRequest request{c.name, c.version, "", c.scr, c.output};
        CHECK(setupFileRequestProblem(request, c.folder).find(c.refusal) != std::string::npos);
    }

#ifndef _WIN32
    // Only another system's folder can hold a file so named.
    SUBCASE("a file in the show that Windows cannot hold is refused as the setup program refuses it") {
        writeSetupFile(show + "/bad:name.txt", "");
        CHECK(setupFileRequestProblem({"Tide", "1.0", "", scratch.file("ssaver.scr"), absoluteOut}, show)
                  .find("cannot be installed on Windows") != std::string::npos);
    }
#endif
    SUBCASE("a whole request may be built, with the dialog's values in the setup program's options") {
        const SetupFileRequest request{"Tide", "2.1", "Ann Example", scratch.file("ssaver.scr"), absoluteOut};
        CHECK(setupFileRequestProblem(request, show) == "");
        const SetupProgramOptions options = setupProgramOptions(request, show);
        CHECK(options.showName == "Tide");
        CHECK(options.version == "2.1");
        CHECK(options.author == "Ann Example");
        CHECK(options.showFolder == show);
        CHECK(options.scrFile == request.scrFile);
        CHECK(options.outputFile == absoluteOut);
    }
}
