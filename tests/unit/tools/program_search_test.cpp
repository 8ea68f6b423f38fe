// Where the authoring helper looks for makensis: PATH's fully qualified
// folders only, on Windows and on a Linux build machine alike.
#include "authoring/program_search.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace ssaver;

TEST_CASE("a PATH list yields its fully qualified folders only, in order") {
    using Folders = std::vector<std::string>;
    struct Case {
        const char* name;
        PathStyle style;
        std::string path;
        Folders expected;
    };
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
        CHECK(searchableFolders(c.path, c.style) == c.expected);
    }
}
