#pragma once
// An ini store in memory, behaving as the private-profile functions do for the
// keys the program uses; `failWrites` makes every write fail like a read-only file.
#include "base/error.h"
#include "data/ini_file.h"

#include <map>
#include <string>

namespace ssaver::testing {

class MemoryIniFile : public IniFile {
public:
    explicit MemoryIniFile(std::string fileName = "Ocean.ini") : fileName_(std::move(fileName)) {}

    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) override {
        auto it = values.find(section + "\n" + key);
        if (it == values.end()) return defaultValue;
        return it->second.substr(0, kIniMaxText);
    }
    void writeString(const std::string& section, const std::string& key,
                     const std::string& value) override {
        if (failWrites) throw AppError(formatMessage("Unable to write to %s", fileName_));
        values[section + "\n" + key] = value;
    }
    void set(const std::string& key, const std::string& value) { values["Data\n" + key] = value; }

    std::map<std::string, std::string> values;
    bool failWrites = false;

private:
    std::string fileName_;
};

}  // namespace ssaver::testing
