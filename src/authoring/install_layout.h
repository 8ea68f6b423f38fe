#pragma once
// Where a show lands on a Windows PC, for both of the ways it is installed:
// the NSIS setup program (authoring/setup_script.h) and the Windows Installer
// package (authoring/msi_source.h). Each renders these places in its own
// language; neither names one of its own, so the two cannot drift apart.
//
// Every place is one only administrators may write: the product folder in
// Program Files (Program Files (x86) for a 32-bit screen saver on 64-bit
// Windows), the ini in the Windows directory, the .scr in the system folder
// Screen Saver Settings lists (SysWOW64 for a 32-bit one on 64-bit Windows).
#include <map>
#include <string>
#include <vector>

namespace ssaver {

// What goes into the data folder, and what may be removed there: the show's
// files as they are now, and the files the show derives from them when it
// plays where it may write (the bitmap of each JPEG slide, the launch request
// after F12). Names are relative, with Windows' separator.
struct ShowFiles {
    std::vector<std::string> folders;    // "" first, each before its sub-folders
    std::vector<std::string> installed;  // sorted
    std::vector<std::string> derived;
    // Installed names whose file in the show folder is named otherwise: the
    // show's icon, installed under the name of the .scr that plays it.
    std::map<std::string, std::string> sources;
};

struct InstallLayout {
    std::string productsFolder;  // in Program Files: every show's product folder lies in it
    std::string productFolder;   // in productsFolder: the show's own
    std::string dataFolder;      // in productFolder
    std::string iniFile;         // in the Windows directory
    std::string iniSection;
    std::string iniKeyPath;      // the data folder's path, ending in a backslash
    std::string scrFile;         // in the system folder
    // The setup program's "Apps & features" entry under HKLM, whose
    // InstallLocation naming the product folder is its claim on the places
    // above. (A Windows Installer package's entry is its product code's.)
    std::string setupEntryKey;
};

// The places of the show named `showName` (a checked Windows file name).
InstallLayout installLayout(const std::string& showName);

}  // namespace ssaver
