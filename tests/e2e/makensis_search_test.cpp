// ssaver-make.exe --installer's own search for NSIS's makensis.exe, with a
// stand-in makensis planted where it may and where it must not be found: a
// folder on PATH and NSIS's folder under Program Files are searched; the
// current folder, PATH's empty and relative entries and the helper's own folder
// are not, since a show's author may have unpacked anything there; a makensis
// older than 3.09 is refused, as is none at all, each with what to install.
#include "authoring/text_case.h"
#include "harness/harness.h"
#include "harness/tool_run.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

using namespace e2e;
using ssaver::lowered;

namespace {

// A stand-in makensis.exe copied into `folder`, which is made if missing and
// then removed with it at the end.
class PlantedMakensis {
public:
    explicit PlantedMakensis(const std::string& folder) : folder_(folder) {
        madeFolder_ = CreateDirectoryA(folder.c_str(), nullptr) != FALSE;
        path_ = folder + "\\makensis.exe";
        REQUIRE_MESSAGE(!exists(path_), (path_ + " is there before the case planted it"));
        REQUIRE(CopyFileA(windowsPathOf(SSAVER_STAND_IN_MAKENSIS).c_str(), path_.c_str(), TRUE));
    }
    ~PlantedMakensis() {
        DeleteFileA(path_.c_str());
        if (madeFolder_) RemoveDirectoryA(folder_.c_str());
    }
    PlantedMakensis(const PlantedMakensis&) = delete;
    PlantedMakensis& operator=(const PlantedMakensis&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string folder_, path_;
    bool madeFolder_ = false;
};

}  // namespace

TEST_CASE("ssaver-make.exe --installer runs makensis from PATH or NSIS's folder only, and only 3.09 or later") {
    enum class Place { path, programFilesX86, programFiles, currentFolder, besideHelper, nowhere };
    enum class Outcome { made, notFound, tooOld, noVersion };
    struct Case {
        const char* name;
        Place place;
        const char* version;  // what the stand-in answers to /VERSION
        Outcome outcome;
    };
    const Case cases[] = {
        {"on PATH, 3.10", Place::path, "v3.10\r\n", Outcome::made},
        {"in Program Files (x86)\\NSIS, 3.09", Place::programFilesX86, "v3.09\r\n", Outcome::made},
        {"in Program Files\\NSIS, 3.11", Place::programFiles, "v3.11", Outcome::made},
        {"in the current folder and under PATH's empty, '.' and relative entries only", Place::currentFolder,
         "v3.10", Outcome::notFound},
        {"beside ssaver-make.exe only", Place::besideHelper, "v3.10", Outcome::notFound},
        {"on PATH, 3.08", Place::path, "v3.08\r\n", Outcome::tooOld},
        {"on PATH, no version told", Place::path, "", Outcome::noVersion},
        {"nowhere", Place::nowhere, "v3.10", Outcome::notFound},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        TempFolder root("nsis");
        const std::string onPath = root.file("bin"), current = root.file("work"), helperFolder = root.file("app");
        for (const std::string& folder : {onPath, current, current + "\\tools", helperFolder, root.file("out")})
            REQUIRE(CreateDirectoryA(folder.c_str(), nullptr));
        DataFolder data;
        data.writeMinimalShow();
        const std::string setup = root.file("out\\Sea Setup.exe"), log = root.file("makensis.log");

        // The helper itself runs from a folder of its own, so that a makensis
        // planted beside it is the only one there.
        std::string helper = helperPath();
        const std::string scr = builtSaverPath();
        if (c.place == Place::besideHelper) {
            REQUIRE(CopyFileA(helper.c_str(), (helperFolder + "\\ssaver-make.exe").c_str(), TRUE));
            helper = helperFolder + "\\ssaver-make.exe";
        }
        std::optional<PlantedMakensis> planted, inRelativeFolder;
        const std::string programFilesX86 = environmentVariable("ProgramFiles(x86)");
        const std::string programFiles = environmentVariable("ProgramFiles");
        switch (c.place) {
            case Place::path: planted.emplace(onPath); break;
            case Place::programFilesX86:
                REQUIRE_FALSE(programFilesX86.empty());
                planted.emplace(programFilesX86 + "\\NSIS");
                break;
            case Place::programFiles: planted.emplace(programFiles + "\\NSIS"); break;
            case Place::currentFolder:
                planted.emplace(current);
                inRelativeFolder.emplace(current + "\\tools");
                break;
            case Place::besideHelper: planted.emplace(helperFolder); break;
            case Place::nowhere: break;
        }
        // NSIS's folders hold no makensis of their own here, so only what the case planted can be found.
        for (const std::string& folder : {programFilesX86, programFiles})
            if (!folder.empty() && (!planted || lowered(planted->path()) != lowered(folder + "\\NSIS\\makensis.exe")))
                REQUIRE_FALSE(exists(folder + "\\NSIS\\makensis.exe"));

        ScopedVariables variables;
        const std::string system = environmentVariable("SystemRoot");
        // An empty entry, "." and a relative one all name the current folder or one under it.
        variables.set("PATH", system + "\\system32;" + system + ";;.;tools;" + onPath);
        variables.set("SSAVER_STAND_IN_NSIS_VERSION", c.version);
        variables.set("SSAVER_STAND_IN_NSIS_LOG", log);

        const Finished run = runIn(helper,
                                   "--installer \"" + setup + "\" --name Sea --scr \"" + scr + "\" \"" +
                                       data.path().substr(0, data.path().size() - 1) + "\"",
                                   current, root.file("output.txt"));
        INFO(run.output);
        const std::vector<std::string> calls = exists(log) ? linesOf(readBytes(log)) : std::vector<std::string>{};
        CHECK_FALSE(exists(setup + ".nsi"));  // the script goes, whatever happened
        if (c.outcome == Outcome::made) {
            CHECK(run.exitCode == 0);
            REQUIRE(calls.size() == 2);
            CHECK(lowered(calls[0]) == lowered(planted->path() + "\t/VERSION"));
            // The script lies in a folder of the helper's own, not beside the setup program.
            const std::string compile = planted->path() + "\t/V2 /INPUTCHARSET UTF8 ";
            CHECK(lowered(calls[1]).rfind(lowered(compile), 0) == 0);
            CHECK(calls[1].find("ssaver-setup.") != std::string::npos);
            CHECK(calls[1].size() > 10);
            CHECK(calls[1].substr(calls[1].size() - 10) == "\\setup.nsi");
            REQUIRE(exists(setup));
            CHECK(readBytes(setup) == "MZ a stand-in's setup program");
            continue;
        }
        CHECK(run.exitCode == 1);
        CHECK_FALSE(exists(setup));
        if (c.outcome == Outcome::notFound) {
            CHECK(calls.empty());  // nothing planted was run, not even to ask its version
            CHECK(run.output.find("makensis.exe was found neither on PATH nor in Program Files\\NSIS") !=
                  std::string::npos);
            CHECK(run.output.find("install NSIS 3.09 or later (https://nsis.sourceforge.io)") != std::string::npos);
            continue;
        }
        // Asked its version, and never given the script.
        REQUIRE(calls.size() == 1);
        CHECK(lowered(calls[0]) == lowered(planted->path() + "\t/VERSION"));
        CHECK(run.output.find("CVE-2023-37378") != std::string::npos);
        CHECK(run.output.find("install NSIS 3.09 or later") != std::string::npos);
        if (c.outcome == Outcome::tooOld)
            CHECK(run.output.find("is NSIS v3.08, older than 3.09") != std::string::npos);
        else
            CHECK(run.output.find("did not tell its version") != std::string::npos);
    }
}
