#include "program_arguments.h"

#include "wide_text.h"

#include <windows.h>
#include <shellapi.h>

namespace ssaver {

std::vector<std::string> programArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (wide) {
        for (int i = 0; i < count; ++i) arguments.push_back(utf8FromWide(wide[i]));
        LocalFree(wide);
    } else {
        // Without the wide line (out of memory), the 8-bit one is all there is.
        arguments.assign(argv, argv + argc);
    }
    if (arguments.empty()) arguments.push_back("");
    return arguments;
}

}  // namespace ssaver
