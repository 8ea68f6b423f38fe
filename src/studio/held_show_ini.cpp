/*
 * Answers ini reads and writes from a map in memory; setDataFolder stores its folder through
 * writeString, so readString finds it like any other entry.
 */
#include "studio/held_show_ini.h"

#include "data/data_folder.h"

#include <filesystem>

namespace ssaver {

namespace {
// The line break keeps "ab" with "c" apart from "a" with "bc".
std::string slot(const std::string& section, const std::string& key) { return section + "\n" + key; }
}  // namespace

void HeldShowIni::setDataFolder(const std::string& folder) {
    std::string path = folder;
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += static_cast<char>(std::filesystem::path::preferred_separator);
    writeString(kIniSection, kIniKeyPath, path);
}

std::string HeldShowIni::readString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) {
    const auto found = values_.find(slot(section, key));
    // The cut applies to stored text only; the default comes back whole.
    return found == values_.end() ? defaultValue : found->second.substr(0, kIniMaxText);
}

void HeldShowIni::writeString(const std::string& section, const std::string& key, const std::string& value) {
    values_[slot(section, key)] = value;
}

}  // namespace ssaver
