#pragma once
// The NSIS script of a show's setup program: one fixed script
// (setup_script.cpp) with the show's values put in as !defines and its file
// lists as macros. Nothing here reads a file or checks a value: the facts are
// gathered and checked first (authoring/setup_program.h), so that what the
// script says can be read in one place and tested whole.
#include "authoring/install_layout.h"

#include <string>
#include <vector>

namespace ssaver {

struct SetupScriptFacts {
    std::string showName;    // a Windows file name, without "${"
    std::string version;
    std::string copyright;   // the author, else the show's name
    std::string publisher;   // the entry's Publisher; "": none
    bool x86 = true;         // else the screen saver is for x86-64
    std::string outputFile;  // absolute, as this system names it
    std::string scrFile;     // absolute, as this system names it
    std::string showFolder;  // absolute, as this system names it; the files are below it
    ShowFiles files;
    std::string uninstallerSigning;  // the !uninstfinalize line that signs the uninstaller; "": unsigned
};

std::string renderSetupScript(const SetupScriptFacts& facts);

}  // namespace ssaver
