#include "authoring/install_layout.h"

#include "data/data_folder.h"

namespace ssaver {

InstallLayout installLayout(const std::string& showName) {
    InstallLayout layout;
    layout.productsFolder = "ssaver";
    layout.productFolder = showName;
    layout.dataFolder = "Show";
    layout.iniFile = iniFileNameFor(showName);
    layout.iniSection = kIniSection;
    layout.iniKeyPath = kIniKeyPath;
    layout.scrFile = showName + ".scr";
    // The prefix keeps a show named like some other program from taking that
    // program's entry.
    layout.setupEntryKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\SSaver." + showName;
    return layout;
}

}  // namespace ssaver
