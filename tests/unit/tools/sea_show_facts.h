#pragma once
// The facts of a show of every kind of file, as both the setup program's
// script and the Windows Installer package are made from: its name and
// publisher hold what NSIS, XML and Windows Installer's formatted texts would
// read as their own (a variable, an ampersand, quotes).
#include "authoring/setup_script.h"
#include "data/launch_request_file.h"

#include <string>

namespace ssaver::testing {

inline SetupScriptFacts seaShowFacts(bool x86, const std::string& outputFile) {
    SetupScriptFacts facts;
    facts.showName = "Sea $HOME & Sky's";
    facts.version = "2.0";
    facts.copyright = facts.publisher = "Ann \"Tide\" Example";
    facts.x86 = x86;
    facts.outputFile = outputFile;
    facts.scrFile = "/build/ssaver.scr";
    facts.showFolder = "/shows/Sea";
    facts.files.folders = {"", "extra"};
    facts.files.installed = {"Data.dat",     "Image001.dat", "Image001.jpg",     "Image002.bmp", "Image002.dat",
                             "Image003.dat", "Image003.JPG", "extra\\notes.txt", "tune.mp3"};
    facts.files.derived = {"Image001.bmp", "Image003.bmp", kLaunchRequestFile};
    return facts;
}

}  // namespace ssaver::testing
