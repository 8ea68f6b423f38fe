// The setup program's whole script for a show of every kind of file, against
// the golden copy in golden/setup_program_x86.nsi: a change of the script shows
// in review as a change of that file. SSAVER_UPDATE_GOLDEN=1 writes it anew.
#include "authoring/setup_script.h"

#include "tools/sea_show_facts.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using namespace ssaver;

namespace {

// The show with its icon, made from the file every screen saver of this kind ships.
SetupScriptFacts seaShow(bool x86) {
    SetupScriptFacts facts = testing::seaShowFacts(x86, "/out/Sea-setup.exe");
    auto& installed = facts.files.installed;
    installed.insert(std::find(installed.begin(), installed.end(), "extra\\notes.txt"), "Sea $HOME & Sky's.ico");
    facts.files.sources = {{"Sea $HOME & Sky's.ico", "ssaver.ico"}};
    return facts;
}

// The x86 script's own lines in an amd64 script.
std::string asX86(std::string script) {
    const std::pair<std::string, std::string> lines[] = {
        {"Target amd64-unicode", "Target x86-unicode"},
        {"!define MACHINE amd64", "!define MACHINE x86"},
        {"$PROGRAMFILES64\\ssaver", "$PROGRAMFILES\\ssaver"},
    };
    for (const auto& [amd64, x86] : lines) {
        const std::size_t at = script.find(amd64);
        REQUIRE(at != std::string::npos);
        script.replace(at, amd64.size(), x86);
    }
    return script;
}

}  // namespace

TEST_CASE("the setup program's script is one fixed script with the show's values put in") {
    const std::string script = renderSetupScript(seaShow(true));
    CHECK(asX86(renderSetupScript(seaShow(false))) == script);
    SUBCASE("the pictures and the music are stored as they are, every other file compressed") {
        const struct {
            const char* file;
            const char* setting;  // what the line before its File says
        } cases[] = {{"Image001.jpg\"", "  SetCompress off"},
                     {"Image002.bmp\"", "  SetCompress auto"},
                     {"Image003.JPG\"", "  SetCompress off"},
                     {"notes.txt\"", "  SetCompress auto"}};
        for (const auto& c : cases) {
            CAPTURE(c.file);
            const std::size_t file = script.find(c.file, script.find("!macro InstallShowFiles"));
            REQUIRE(file != std::string::npos);
            const std::size_t lineStart = script.rfind("\n  File ", file);
            const std::size_t before = script.rfind('\n', lineStart - 1);
            CHECK(script.substr(before + 1, lineStart - before - 1) == c.setting);
        }
        CHECK(script.find("/SOLID") == std::string::npos);
    }
#ifdef SSAVER_SOURCE_DIR
    const std::string golden = std::string(SSAVER_SOURCE_DIR) + "/tests/unit/tools/golden/setup_program_x86.nsi";
    if (std::getenv("SSAVER_UPDATE_GOLDEN") != nullptr) std::ofstream(golden, std::ios::binary) << script;
    std::ifstream in(golden, std::ios::binary);
    REQUIRE(in);
    std::ostringstream expected;
    expected << in.rdbuf();
    CHECK(script == expected.str());
#endif
}
