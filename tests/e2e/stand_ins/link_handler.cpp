// A stand-in for whatever program the shell would start for a link: a
// scheme's handler, or a local program that a link names. Each start appends
// one line to the file named as this program with ".log" added: its command
// line after the program's own name, as the shell gave it.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The command line less its first part, the program's name (quoted or not),
// and the spaces after it.
const char* arguments(const char* line) {
    if (*line == '"') {
        ++line;
        while (*line && *line != '"') ++line;
        if (*line) ++line;
    } else {
        while (*line && *line != ' ' && *line != '\t') ++line;
    }
    while (*line == ' ' || *line == '\t') ++line;
    return line;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char self[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return 1;
    const std::string log = std::string(self, n) + ".log";
    FILE* file = std::fopen(log.c_str(), "ab");
    if (!file) return 1;
    std::fprintf(file, "%s\n", arguments(GetCommandLineA()));
    std::fclose(file);
    return 0;
}
