#pragma once
// What the studio's Make setup file asks for, and what it refuses before
// anything is built. The refusals are the setup program's own (its name
// check, the screen saver's header, the show's files), so the studio turns
// down exactly what ssaver-make --installer would.
#include "authoring/setup_program.h"
#include "studio/show_wide_values.h"

#include <string>

namespace ssaver {

struct SetupFileRequest {
    std::string showName;
    std::string version;
    std::string publisher;   // empty: the show's own link captions, as ssaver-make takes them
    std::string scrFile;     // the screen saver to ship
    std::string outputFile;  // the setup program to write
};

// Who the show's links say made it: the web link's host ("www." left off),
// else the e-mail address's domain, else the links' captions as the setup
// program takes them; "" when the show has no link.
std::string suggestedPublisher(const ShowWideValues& values);

// Why the request cannot be built from the data folder `showFolder` ("" when
// it can), in words for the person who filled in the dialog.
std::string setupFileRequestProblem(const SetupFileRequest& request, const std::string& showFolder);

SetupProgramOptions setupProgramOptions(const SetupFileRequest& request, const std::string& showFolder);

}  // namespace ssaver
