#include "program_arguments.h"

#include <windows.h>
#include <shellapi.h>

namespace ssaver {

namespace {

std::string utf8From(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return std::string();
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
    out.pop_back();  // the terminating zero
    return out;
}

}  // namespace

std::vector<std::string> programArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (wide) {
        for (int i = 0; i < count; ++i) arguments.push_back(utf8From(wide[i]));
        LocalFree(wide);
    } else {
        // Without the wide line (out of memory), the 8-bit one is all there is.
        arguments.assign(argv, argv + argc);
    }
    if (arguments.empty()) arguments.push_back("");
    return arguments;
}

}  // namespace ssaver
