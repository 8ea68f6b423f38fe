#pragma once
// The ini an installed show is read through, as the studio hands it to the
// show it plays and to the settings dialog it opens: `Path` is the show's data
// folder and `Volume` what the settings dialog stored during this session. It
// is held in memory only, so playing or setting up a show in the studio
// writes nothing into the Windows directory.
#include "data/ini_file.h"

#include <map>
#include <string>

namespace ssaver {

class HeldShowIni : public IniFile {
public:
    // `folder` becomes `Path`, with the final separator DataPath is used with.
    void setDataFolder(const std::string& folder);

    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) override;
    void writeString(const std::string& section, const std::string& key, const std::string& value) override;

private:
    std::map<std::string, std::string> values_;  // "section\nkey"
};

}  // namespace ssaver
