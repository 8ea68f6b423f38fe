#pragma once
// The source of a show's Windows Installer package: a WiX 3 document for wixl
// (Debian's msitools), and the rows of the standard tables wixl has no element
// for, as installer text archives and queries that msibuild puts into the
// package wixl made. Nothing here reads a file or checks a value: the facts
// are gathered and checked first (authoring/msi_package.h).
//
// The package installs what the setup program installs, where
// authoring/install_layout.h says, for every user of the PC. Before anything
// changes it refuses, by launch conditions over what AppSearch found:
//   - a product folder, data folder, ini or .scr that exists while no older
//     version of this package (its UpgradeCode) is installed: it is someone
//     else's, such as a show of the same name by another publisher;
//   - the setup program's entry of the same show: one show has one owner;
//   - a newer version of this package.
// A newer version replaces an older one whole (a major upgrade, the old one
// removed first) and keeps the Volume its ini held. The uninstall removes the
// files the show derived where it could write (the bitmap of each JPEG slide,
// the launch request), the ini and every folder it made that is left empty.
#include "authoring/name_based_uuid.h"
#include "authoring/setup_script.h"

#include <string>
#include <vector>

namespace ssaver {

struct MsiCodes {
    std::string upgradeCode;  // the show's name and publisher: what a newer version must share
    std::string productCode;  // that and the version and processor: one per package
};

MsiCodes msiCodes(const SetupScriptFacts& facts);

// One table as an installer text archive (.idt): replaces the table wixl made.
struct MsiTable {
    std::string name;
    std::string text;
};

struct MsiSource {
    std::string wxs;
    std::vector<MsiTable> tables;
    std::vector<std::string> queries;  // after the tables, each on its own
};

// `sourceRoot` is the folder wixl runs in, which takes the files' sources only
// relative to it; the show folder and the screen saver lie below it.
MsiSource renderMsiSource(const SetupScriptFacts& facts, const std::string& sourceRoot);

}  // namespace ssaver
