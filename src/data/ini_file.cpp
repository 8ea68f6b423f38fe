/*
 * Builds the integer keys on top of the virtual text read and write, so a store only has to supply
 * text.
 */
#include "data/ini_file.h"

#include "data/integer_text.h"

namespace ssaver {

int IniFile::readInteger(const std::string& section, const std::string& key, int defaultValue) {
    std::string text = readString(section, key, std::string());
    // "0x1F" is handed on as "$1F" and gives 31.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text = "$" + text.substr(2);
    return tryTextToInteger(text).value_or(defaultValue);
}

void IniFile::writeInteger(const std::string& section, const std::string& key, int value) {
    writeString(section, key, std::to_string(value));
}

}  // namespace ssaver
