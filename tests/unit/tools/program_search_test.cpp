// Where the authoring helper looks for makensis and a signer: PATH's fully
// qualified folders only, on Windows and on a Linux build machine alike.
#include "authoring/program_search.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ssaver;

// Checks the search for a program in two stages: searchableFolders splits and filters a PATH list
// by the rules of a PathStyle, then findProgramOnPath tries the program's name in the folders that
// remain. The style is passed in and a lambda stands in for the file system, so both styles are
// tested on any machine and no file has to exist.
TEST_CASE("a PATH list yields its fully qualified folders only, in order") {
    using Folders = std::vector<std::string>;
    struct Case {
        const char* name;
        PathStyle style;
        std::string path;
        Folders expected;
    };
    // Folders come back as written apart from their quotes: "d:/bin" keeps its forward slash and
    // "/usr/bin/" its trailing one. "C:tools" and "\tools" are dropped because Windows completes
    // them from the current folder or drive.
    const Case cases[] = {
        {"Windows: drives, a share and quotes kept apart", PathStyle::windows,
         "C:\\windows\\system32;\"C:\\Program Files\\NSIS\";\\\\server\\tools;d:/bin",
         {"C:\\windows\\system32", "C:\\Program Files\\NSIS", "\\\\server\\tools", "d:/bin"}},
        {"Windows: empty, '.', relative, drive-relative and root-relative entries passed over", PathStyle::windows,
         ";.;..\\x;tools;C:tools;\\tools;\"\";\\\\;C:\\bin;", {"C:\\bin"}},
        {"Windows: nothing", PathStyle::windows, "", {}},
        {"POSIX: absolute folders", PathStyle::posix, "/usr/local/bin:/usr/bin/", {"/usr/local/bin", "/usr/bin/"}},
        {"POSIX: empty, '.' and relative entries passed over", PathStyle::posix, ":.:bin::./x:../y:/usr/bin:",
         {"/usr/bin"}},
        {"POSIX: a Windows drive is relative there", PathStyle::posix, "C:\\bin", {}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // Comparing whole vectors checks the order too, which decides which program is found
        // first.
        CHECK(searchableFolders(c.path, c.style) == c.expected);
    }
}

TEST_CASE("a program is looked for in each searchable folder in turn, one separator before its name") {
    const struct {
        PathStyle style;
        std::string path;
        // May list a program in a folder that must be passed over, such as "tools\makensis.exe",
        // so that a search which wrongly looked there would find it and fail the row.
        std::vector<std::string> programs;  // the files that may be run
        // Empty when no folder has the program.
        std::string found;
    } cases[] = {
        {PathStyle::windows, "tools;C:\\Tools\\;d:/bin/;\"C:\\Program Files\\NSIS\"",
         {"tools\\makensis.exe", "C:\\Program Files\\NSIS\\makensis.exe"}, "C:\\Program Files\\NSIS\\makensis.exe"},
        {PathStyle::windows, "C:\\Tools\\;d:/bin/", {"C:\\Tools\\makensis.exe", "d:/bin/makensis.exe"},
         "C:\\Tools\\makensis.exe"},
        {PathStyle::windows, "C:\\a;d:/bin/", {"d:/bin/makensis.exe"}, "d:/bin/makensis.exe"},
        {PathStyle::posix, ".:/usr/bin/:/opt/nsis", {"./makensis", "/opt/nsis/makensis"}, "/opt/nsis/makensis"},
        {PathStyle::posix, "/usr/bin", {}, ""},
    };
    for (const auto& c : cases) {
        CAPTURE(c.path);
        const std::string name = c.style == PathStyle::windows ? "makensis.exe" : "makensis";
        // Keeps each path the search asks about, since the result alone would not show a forbidden
        // folder that was tried without success.
        std::vector<std::string> asked;
        // The first path accepted wins. With "C:\a;d:/bin/" the lambda refuses
        // "C:\a\makensis.exe", and the search goes on to "d:/bin/makensis.exe".
        const std::string found = findProgramOnPath(c.path, c.style, name, [&](const std::string& path) {
            asked.push_back(path);
            return std::find(c.programs.begin(), c.programs.end(), path) != c.programs.end();
        });
        CHECK(found == c.found);
        // These are program paths rather than folders, but one built from a relative entry, such
        // as "./makensis", would still not be fully qualified.
        CHECK(std::all_of(asked.begin(), asked.end(), [&](const std::string& path) {
            return isFullyQualifiedFolder(path, c.style);
        }));
    }
    CHECK(programInFolder("C:\\Program Files\\NSIS", PathStyle::windows, "makensis.exe") ==
          "C:\\Program Files\\NSIS\\makensis.exe");
    // A drive's root already ends in a separator, so none is added; the folder above has none and
    // gets one.
    CHECK(programInFolder("C:\\", PathStyle::windows, "makensis.exe") == "C:\\makensis.exe");
}
