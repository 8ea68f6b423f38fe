#pragma once
// The ini file through the system's private-profile functions. Opened by name
// alone, so the system keeps it in the Windows directory.
#include "data/ini_file.h"

namespace ssaver::win32 {

class Win32IniFile : public IniFile {
public:
    explicit Win32IniFile(std::string fileName) : fileName_(std::move(fileName)) {}

    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) override;
    void writeString(const std::string& section, const std::string& key,
                     const std::string& value) override;

private:
    std::string fileName_;
};

}  // namespace ssaver::win32
