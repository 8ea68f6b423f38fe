/*
 * Decides whether a string can serve as a Windows file name and words the reason when it cannot.
 * checkScreenSaverName first makes its own tests of length and path separators, then builds the
 * phrase from windowsNameProblem into its refusal.
 */
#include "authoring/windows_file_name.h"

#include "authoring/refuse.h"

#include <cctype>
#include <set>
#include <string_view>

namespace ssaver {

std::string windowsNameProblem(const std::string& name) {
    for (const char c : name) {
        // Without the cast, the bytes of non-ASCII letters would be negative where char is signed
        // and would count as control characters.
        if (static_cast<unsigned char>(c) < 32 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            return "holds '" + std::string(1, c) + "'";
    }
    if (name.back() == '.' || name.back() == ' ' || name.front() == ' ')
        return "begins with a blank or ends with a dot or blank";
    // Windows opens a device for these, whatever extension follows.
    std::string device = name.substr(0, name.find('.'));
    // Upper case makes the lookup ignore letter case: "nul.tar.gz" gives "NUL" and is refused,
    // while "console.txt" gives "CONSOLE" and passes.
    for (char& c : device) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const std::set<std::string> kDevices = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                                   "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                                   "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    if (kDevices.count(device)) return "is the reserved device name " + device;
    return "";
}

void checkScreenSaverName(const std::string& what, const std::string& exeName) {
    // The show names its ini and its icon after the name less its last four
    // characters, which are the extension.
    if (exeName.size() <= 4 || exeName.find_first_of("\\/:") != std::string::npos)
        refuse(what + " takes a file name with its extension, such as Ocean.scr");
    if (const std::string problem = windowsNameProblem(exeName); !problem.empty())
        refuse(what + " '" + exeName + "' cannot be a Windows file name: it " + problem);
}

}  // namespace ssaver
