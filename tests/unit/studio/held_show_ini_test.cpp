// The ini the studio holds for the show it plays and the settings dialog it
// opens: the data folder as the show's DataPath prefix, and the volume the
// dialog stores kept for the plays after it.
#include "studio/held_show_ini.h"

#include "data/data_folder.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <string>

using namespace ssaver;

TEST_CASE("the studio's held ini: Path with its final separator, Volume as the dialog stored it") {
    const std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
    struct Case {
        std::string folder;
        std::string path;
    };
    const Case cases[] = {
        {"C:\\shows\\Ocean\\", "C:\\shows\\Ocean\\"},
        {"/tmp/ocean/", "/tmp/ocean/"},
        {"shows" + separator + "Ocean", "shows" + separator + "Ocean" + separator},
    };
    for (const Case& c : cases) {
        CAPTURE(c.folder);
        HeldShowIni ini;
        CHECK(ini.readString(kIniSection, kIniKeyPath, "none") == "none");
        CHECK(ini.readInteger(kIniSection, kIniKeyVolume, kNoVolume) == kNoVolume);
        ini.setDataFolder(c.folder);
        CHECK(ini.readString(kIniSection, kIniKeyPath, "") == c.path);
        ini.writeInteger(kIniSection, kIniKeyVolume, 30000);
        // Another show opened: the session's volume stays.
        ini.setDataFolder("other" + separator);
        CHECK(ini.readInteger(kIniSection, kIniKeyVolume, kNoVolume) == 30000);
        CHECK(ini.readString(kIniSection, kIniKeyPath, "") == "other" + separator);
    }
}
