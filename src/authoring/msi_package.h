#pragma once
// A show's Windows Installer package (.msi): the same show, name, version and
// publisher as its setup program (authoring/setup_program.h), built by wixl
// from the source authoring/msi_source.h renders, then completed by msibuild
// with the tables wixl has no element for. Running those programs is the
// tool's part, as it differs by system.
//
// Every refusal is an AppError whose message names the option or file.
#include "authoring/setup_program.h"

#include <functional>
#include <string>
#include <vector>

namespace ssaver {

struct MsiTools {
    // wixl: the document `wxs` into the package `msi`, for x64 or x86, run in
    // `sourceRoot`; raises on failure.
    std::function<void(const std::string& wxs, const std::string& msi, bool x64, const std::string& sourceRoot)> compile;
    // msibuild: `arguments` applied to the package `msi`; raises on failure.
    std::function<void(const std::string& msi, const std::vector<std::string>& arguments)> amend;
    // The package is whole: it becomes `output` (finishMsiPackage, or a step
    // before it such as signing).
    std::function<void(const std::string& built, const std::string& output)> finish;
};

// The one place a built package is finished: it takes the output's name, so
// that a package cut short never has it.
void finishMsiPackage(const std::string& built, const std::string& output);

// The checked facts, for the source and for the tests: those of the setup
// program, and a version Windows Installer can compare (two or three numbers,
// 255.255.65535 at most) and a name its formatted texts keep as it is.
SetupScriptFacts msiFacts(const SetupProgramOptions& options);

// The folder both the show folder and the screen saver lie in, which wixl is
// run in; refused when there is none (two drives).
std::string msiSourceRoot(const SetupScriptFacts& facts);

void makeMsiPackage(const SetupProgramOptions& options, const MsiTools& tools);

}  // namespace ssaver
