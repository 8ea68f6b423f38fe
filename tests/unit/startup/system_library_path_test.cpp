#include "startup/system_library_path.h"

#include <doctest/doctest.h>

#include <optional>
#include <string>

using namespace ssaver;

TEST_CASE("a system library is named by its full path in the system folder, or not at all") {
    struct Row {
        const char* folder;
        std::optional<std::string> path;
    };
    const Row rows[] = {
        {"C:\\WINDOWS\\SYSTEM", "C:\\WINDOWS\\SYSTEM\\PASSWORD.CPL"},
        {"C:\\", "C:\\PASSWORD.CPL"},                                    // already ends with the separator
        {"d:\\win\\system32\\", "d:\\win\\system32\\PASSWORD.CPL"},
        {"\\\\server\\win\\system", "\\\\server\\win\\system\\PASSWORD.CPL"},
        // The system folder could not be found: the loader's search would take the bare name.
        {"", std::nullopt},
        {"SYSTEM", std::nullopt},     // relative: the current folder's
        {"\\WINDOWS", std::nullopt},  // the current drive's
        {"C:WINDOWS", std::nullopt},  // the current folder of drive C
        {"C:", std::nullopt},
    };
    for (const Row& row : rows) {
        CAPTURE(row.folder);
        CHECK(systemLibraryPathIn(row.folder, "PASSWORD.CPL") == row.path);
    }
}
