#pragma once
// A show's setup program: one .exe, made by NSIS's makensis, that installs the
// screen saver renamed after the show, its data folder and its ini on a Windows
// PC for every user, adds an "Apps & features" entry with an uninstaller, and
// can make the show the installing user's screen saver. This file gathers and
// checks the facts of the script (authoring/setup_script.h renders it);
// running makensis is the tool's part, as it differs by system.
//
// Every refusal is an AppError whose message names the option or file.
#include <functional>
#include <string>
#include <vector>

namespace ssaver {

struct SetupProgramOptions {
    std::string outputFile;  // the setup program to write
    std::string showName;    // names the .scr, the ini, the data folder and the entry
    std::string showFolder;  // a finished data folder
    std::string scrFile;     // the screen saver to ship
    std::string version = "1.0";
    std::string author;      // empty: the show's own link captions, where it has them
    std::string uninstallerSigning;  // authoring/code_signing.h's uninstallerSigningLine; "": unsigned
};

// Why `name` cannot name a show's setup program ("" when it can): it becomes
// the .scr's, the ini's and the product folder's name on Windows, so it must
// be a file name there, and one NSIS takes as it is. Every front end's check.
std::string showNameProblem(const std::string& name);

// Why `name` cannot be one file's name on Windows ("" when it can): a
// character Windows keeps out of names, a trailing dot or blank, or a
// reserved device name with any extension.
std::string fileNameProblem(const std::string& name);

// The processor the screen saver's code is for, read from its PE header; it
// decides NSIS's stub and the system folder the .scr goes into.
enum class ScrMachine { x86, amd64 };
ScrMachine scrMachine(const std::string& scrFile);

// Who made the show, as its settings dialog presents the author: the web link's
// caption, else the e-mail link's; "" when the show has neither.
std::string showAuthor(const std::string& showFolder);

struct SetupScriptFacts;

// What both of a show's setups are made from (authoring/setup_script.h,
// authoring/msi_source.h). Checks the name (it becomes file and folder names on
// Windows), that the folder holds a show and names only files Windows can
// hold, and the screen saver's PE header.
SetupScriptFacts setupFacts(const SetupProgramOptions& options);

// The NSIS script that makes the setup program. Checks the name (it becomes
// file and folder names on Windows), that the folder holds a show and names
// only files Windows can hold, and the screen saver's PE header, before
// anything is rendered.
std::string setupProgramScript(const SetupProgramOptions& options);

// Writes the script beside the output file, hands its path to `compile`
// (which runs makensis and raises on failure) and removes it again.
void makeSetupProgram(const SetupProgramOptions& options, const std::function<void(const std::string&)>& compile);

}  // namespace ssaver
