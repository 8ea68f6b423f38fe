#pragma once
// The ini as the show would find it for a data folder it was pointed at: Path
// names the folder, nothing else is set, and nothing written is kept. For
// reading a folder with the show's own loader (the folder check, the studio).
#include "data/data_folder.h"
#include "data/ini_file.h"

#include <string>
#include <utility>

namespace ssaver {

class FolderIni : public IniFile {
public:
    explicit FolderIni(std::string dataPath) : dataPath_(std::move(dataPath)) {}
    std::string readString(const std::string&, const std::string& key, const std::string& defaultValue) override {
        return key == kIniKeyPath ? dataPath_ : defaultValue;
    }
    void writeString(const std::string&, const std::string&, const std::string&) override {}

private:
    std::string dataPath_;
};

}  // namespace ssaver
