#pragma once
// The authoring helper's command line. The first word names what to do:
//   ssaver-make [options] PICTURE_FOLDER DATA_FOLDER            make a show
//   ssaver-make check [--screen WxH] [--code-page N] DATA_FOLDER check one
//   ssaver-make installer SETUP.exe --name NAME [...] DATA_FOLDER | [options] PICTURE_FOLDER DATA_FOLDER
//   ssaver-make sign FILE --sign-pfx FILE (--sign-password-file FILE | --sign-password-env NAME) [--timestamp URL]
//   ssaver-make msi PACKAGE.msi, with what installer takes
//   ssaver-make help, ssaver-make styles
// "--check", "--installer SETUP.exe", "--msi PACKAGE.msi", "--help" and "--list-styles" are the same
// words in their older spelling. One table of options drives the parsing, the
// check of every value and the help, whose defaults and ranges are read from
// the constants they describe. Every option takes its value as "--opt value"
// or "--opt=value".
//
// Every refusal is an AppError whose message names the option; the run then
// ends with ExitCode::BadCommandLine.
#include "authoring/code_signing.h"
#include "authoring/exit_code.h"
#include "authoring/setup_program.h"
#include "authoring/show_options.h"

#include <string>
#include <vector>

namespace ssaver {

enum class MakerMode { Make, Check, Installer, Help, ListStyles, Sign, Msi };

struct MakerCommand {
    MakerMode mode = MakerMode::Make;
    ShowOptions show;           // Make; Installer when makeFirst; Check: its codePage
    SetupProgramOptions setup;  // Installer and Msi; scrFile empty unless given
    bool makeFirst = false;     // Installer and Msi: make the show from a picture folder first
    std::string checkFolder;    // Check
    PictureSize screen{0, 0};   // Check: 0 x 0 when not given
    SigningOptions signing;     // Installer: sign what it ships when a .pfx is given; Sign
    std::string signFile;       // Sign: the file signed in place
};

// The command line without the program's name.
MakerCommand parseMakerCommand(const std::vector<std::string>& args);

// The options and folders of a plain make, as parseMakerCommand takes them.
ShowOptions parseShowArguments(const std::vector<std::string>& args);

// The whole help text.
std::string makerHelp();

// Every option name the table takes, aliases included, as "--name".
std::vector<std::string> makerOptionNames();

}  // namespace ssaver
