// The files a setup program or a package is built from are the builder's own:
// made in a folder no one else can read or plant a name in, and gone after.
// Before, they lay beside the output under names anyone could foresee
// ("Sea.exe.nsi", "Sea.msi.wxs", "Sea.msi.building"): a link planted there in
// a shared output folder stopped the build, and wixl, which writes where it is
// told, would have written the package through it.
#include "authoring/msi_package.h"
#include "authoring/setup_program.h"
#include "base/file.h"
#include "imaging/scratch_folder.h"
#include "setup_program_fixture.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace ssaver;
using ssaver::test::ScratchFolder;

namespace fs = std::filesystem;

namespace {

std::string readAll(const std::string& path) {
    File file(path, File::Mode::ReadExisting);
    std::string bytes(static_cast<std::size_t>(file.size()), '\0');
    bytes.resize(file.read(bytes.data(), bytes.size()));
    return bytes;
}

// What a build was handed to work on: each file's folder, whether it was
// there, and whether that folder was closed to everyone but its owner.
struct WorkSeen {
    std::vector<std::string> files;
    bool ownerOnly = true;
    void see(const std::string& file) {
        files.push_back(file);
#ifndef _WIN32
        const fs::perms folder = fs::status(fs::path(file).parent_path()).permissions();
        ownerOnly = ownerOnly && (folder & (fs::perms::group_all | fs::perms::others_all)) == fs::perms::none;
#endif
    }
};

}  // namespace

TEST_CASE("a setup program's script and a package's sources are made in a private folder, never beside the output") {
    const struct {
        const char* name;
        const char* output;
        std::vector<const char*> foreseeable;  // the names the files once had
        std::function<void(const SetupProgramOptions&, WorkSeen&)> build;
    } cases[] = {
        {"setup program", "Sea.exe", {"Sea.exe.nsi"},
         [](const SetupProgramOptions& options, WorkSeen& seen) {
             makeSetupProgram(options, [&](const std::string& script) {
                 seen.see(script);
                 CHECK(readAll(script).rfind("\xEF\xBB\xBF", 0) == 0);
                 File out(options.outputFile, File::Mode::CreateOrReplace);
                 out.write("MZ", 2);
                 out.close();
             });
         }},
        {"package", "Sea.msi", {"Sea.msi.wxs", "Sea.msi.building", "Sea.msi.File.idt"},
         [](const SetupProgramOptions& options, WorkSeen& seen) {
             MsiTools tools;
             tools.compile = [&](const std::string& wxs, const std::string& msi, bool, const std::string&) {
                 seen.see(wxs);
                 seen.see(msi);
                 File out(msi, File::Mode::CreateOrReplace);
                 out.write("MSI", 3);
                 out.close();
             };
             tools.amend = [&](const std::string& msi, const std::vector<std::string>& arguments) {
                 seen.see(msi);
                 for (std::size_t i = 0; i + 1 < arguments.size(); i += 2)
                     if (arguments[i] == "-i") seen.see(arguments[i + 1]);
             };
             tools.finish = finishMsiPackage;
             makeMsiPackage(options, tools);
         }},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        ScratchFolder scratch;
        SetupProgramOptions options;
        options.showFolder = ssaver::testing::writeShow(scratch);
        options.scrFile = scratch.file("ssaver.scr");
        ssaver::testing::writeSetupFile(options.scrFile, ssaver::testing::windowsProgram(0x014c));
        options.showName = "Sea";
        options.outputFile = scratch.file(c.output);
#ifndef _WIN32
        // Another user's links at the names the files once had, to a file of theirs.
        const std::string victim = scratch.file("victim.txt");
        ssaver::testing::writeSetupFile(victim, "theirs");
        for (const char* name : c.foreseeable) fs::create_symlink(victim, scratch.file(name));
#endif
        WorkSeen seen;
        c.build(options, seen);
        REQUIRE_FALSE(seen.files.empty());
        CHECK(seen.ownerOnly);
        for (const std::string& file : seen.files) {
            CAPTURE(file);
            CHECK(fs::path(file).parent_path() != fs::path(options.outputFile).parent_path());
            CHECK_FALSE(fs::exists(file));  // removed with its folder
        }
        CHECK(fs::exists(options.outputFile));
#ifndef _WIN32
        CHECK(readAll(victim) == "theirs");
        for (const char* name : c.foreseeable) CHECK(fs::is_symlink(scratch.file(name)));
#endif
    }
}
