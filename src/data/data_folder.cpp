/*
 * Derives the ini file's name from the executable's module path.
 */
#include "data/data_folder.h"

namespace ssaver {

std::string exeBaseNameFromModulePath(const std::string& modulePath) {
    std::size_t cut = modulePath.find_last_of("\\:");
    std::string name = cut == std::string::npos ? modulePath : modulePath.substr(cut + 1);
    // The length test keeps size() - 4 from wrapping below zero for shorter names.
    return name.size() <= 4 ? std::string() : name.substr(0, name.size() - 4);
}

std::string iniFileNameFor(const std::string& exeBaseName) { return exeBaseName + ".ini"; }

}  // namespace ssaver
