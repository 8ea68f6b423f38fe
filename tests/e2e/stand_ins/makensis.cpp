// A stand-in for NSIS's makensis.exe, which the test tells what to be. Each
// start appends a line to the file SSAVER_STAND_IN_NSIS_LOG names: its own
// path, a tab and its arguments. "/VERSION" prints SSAVER_STAND_IN_NSIS_VERSION;
// anything else is a compile of the script named last, which writes a small
// file where the script's OutFile says.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// An NSIS quoted string's text: "$$" is a dollar, "$\"" a quote.
std::string unquoted(const std::string& text) {
    std::string out;
    std::size_t at = text.empty() || text[0] != '"' ? 0 : 1;
    for (; at < text.size() && text[at] != '"'; ++at) {
        if (text.compare(at, 2, "$$") == 0) {
            out += '$';
            ++at;
        } else if (text.compare(at, 3, "$\\\"") == 0) {
            out += '"';
            at += 2;
        } else {
            out += text[at];
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string arguments;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) arguments += ' ';
        arguments += argv[i];
    }
    if (FILE* log = std::fopen(variable("SSAVER_STAND_IN_NSIS_LOG").c_str(), "ab")) {
        std::fprintf(log, "%s\t%s\n", self, arguments.c_str());
        std::fclose(log);
    }
    if (argc == 2 && std::string(argv[1]) == "/VERSION") {
        std::printf("%s", variable("SSAVER_STAND_IN_NSIS_VERSION").c_str());
        return 0;
    }
    if (argc < 2) return 1;
    std::ifstream script(argv[argc - 1], std::ios::binary);
    std::string line;
    while (std::getline(script, line)) {
        const std::size_t at = line.find("OutFile ");
        if (at == std::string::npos || line.find_first_not_of(" \t\xEF\xBB\xBF") != at) continue;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::ofstream out(unquoted(line.substr(at + 8)), std::ios::binary);
        out << "MZ a stand-in's setup program";
        return out ? 0 : 1;
    }
    return 1;
}
