// A stand-in for NSIS's makensis.exe, which the test tells what to be. Each
// start appends a line to the file SSAVER_STAND_IN_NSIS_LOG names: its own
// path, a tab and its arguments. "/VERSION" prints SSAVER_STAND_IN_NSIS_VERSION;
// anything else is a compile of the script named last, which writes a small
// file where the script's OutFile says. Where the script has
// `!uninstfinalize "COMMAND" = 0` lines, it first writes a small uninstaller
// beside that file and runs each command on it through the command processor,
// as makensis does, "%1" standing for the uninstaller's path; a command that
// fails stops it, and the uninstaller, as the commands left it, follows the
// setup program's own bytes. Each command is logged as a line of its own:
// its path, a tab, "UninstFinalize " and the command.
// Where SSAVER_STAND_IN_NSIS_FORWARD names the build machine's makensis (a Unix
// path), it is that makensis's compile of the script instead, so that a real
// setup program is made.
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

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

// The text of NSIS's double-quoted string, which reads `$\"` as a quote.
std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 3, "$\\\"") == 0) {
            out += '"';
            at += 2;
        } else {
            out += text[at];
        }
    }
    return out;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The Unix path Wine keeps a Windows path (UTF-8) at.
std::string unixPath(const std::string& windowsPath) {
    using ToUnix = char*(CDECL*)(const WCHAR*);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return windowsPath;
    std::wstring wide(windowsPath.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, windowsPath.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    char* unix = toUnix(wide.c_str());
    if (!unix) return windowsPath;
    std::string result = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

std::string nsisEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) out += c == '$' ? "$$" : c == '"' ? "$\\\"" : std::string(1, c);
    return out;
}

// The script with each quoted Windows path ("C:\...") turned into its Unix
// path, for a makensis that runs outside Windows.
std::string withUnixPaths(const std::string& text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const bool windowsPath = text[at] == '"' && at + 3 < text.size() && std::isalpha(static_cast<unsigned char>(text[at + 1])) &&
                                 text[at + 2] == ':' && text[at + 3] == '\\';
        if (!windowsPath) {
            out += text[at++];
            continue;
        }
        std::size_t end = at + 1;
        while (end < text.size() && text[end] != '"') end += text.compare(end, 3, "$\\\"") == 0 ? 3 : text.compare(end, 2, "$$") == 0 ? 2 : 1;
        out += "\"" + nsisEscaped(unixPath(unquoted(text.substr(at, end + 1 - at)))) + "\"";
        at = end + 1;
    }
    return out;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// Runs the Unix makensis on the script. Wine hands no process handle for a
// Unix program, so its end is seen by the file it writes last.
int forward(const std::string& makensis, const std::string& script) {
    const std::string unixScript = script + ".unix.nsi", log = script + ".log", done = script + ".done",
                      shell = script + ".sh";
    { std::ofstream(unixScript, std::ios::binary) << withUnixPaths(readAll(script)); }
    {
        std::ofstream(shell, std::ios::binary)
            << "'" << makensis << "' -V2 -INPUTCHARSET UTF8 '" << unixPath(unixScript) << "' >'" << unixPath(log)
            << "' 2>&1; echo $? >'" << unixPath(done) << ".tmp'; mv '" << unixPath(done) << ".tmp' '" << unixPath(done)
            << "'\n";
    }
    std::string command = "/bin/sh \"" + unixPath(shell) + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA("Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return 1;
    if (info.hThread) CloseHandle(info.hThread);
    if (info.hProcess) CloseHandle(info.hProcess);
    for (int waited = 0; GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES; waited += 50) {
        if (waited > 600000) return 1;
        Sleep(50);
    }
    std::printf("%s", readAll(log).c_str());
    const int code = std::atoi(readAll(done).c_str());
    for (const std::string& file : {unixScript, log, done, shell}) DeleteFileA(file.c_str());
    return code;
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
    if (const std::string makensis = variable("SSAVER_STAND_IN_NSIS_FORWARD"); !makensis.empty())
        return forward(makensis, argv[argc - 1]);
    std::ifstream script(argv[argc - 1], std::ios::binary);
    std::string line, outFile;
    std::vector<std::string> finalize;
    const std::string finalizeStart = "!uninstfinalize \"", finalizeEnd = "\" = 0";
    while (std::getline(script, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(finalizeStart, 0) == 0 && line.size() > finalizeStart.size() + finalizeEnd.size() &&
            line.compare(line.size() - finalizeEnd.size(), finalizeEnd.size(), finalizeEnd) == 0) {
            finalize.push_back(unescaped(
                line.substr(finalizeStart.size(), line.size() - finalizeStart.size() - finalizeEnd.size())));
            continue;
        }
        const std::size_t at = line.find("OutFile ");
        if (at == std::string::npos || line.find_first_not_of(" \t\xEF\xBB\xBF") != at || !outFile.empty()) continue;
        outFile = unquoted(line.substr(at + 8));
    }
    if (outFile.empty()) return 1;
    std::string uninstaller;
    if (!finalize.empty()) {
        const std::string uninstallerFile = outFile + ".uninstaller.tmp";
        if (!writeFile(uninstallerFile, "MZ a stand-in's uninstaller")) return 1;
        for (std::string command : finalize) {
            for (std::size_t at = command.find("%1"); at != std::string::npos;
                 at = command.find("%1", at + uninstallerFile.size()))
                command.replace(at, 2, uninstallerFile);
            if (FILE* log = std::fopen(variable("SSAVER_STAND_IN_NSIS_LOG").c_str(), "ab")) {
                std::fprintf(log, "%s\tUninstFinalize %s\n", self, command.c_str());
                std::fclose(log);
            }
            std::fflush(stdout);
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "UninstFinalize command failed: %s\n", command.c_str());
                std::remove(uninstallerFile.c_str());
                return 1;
            }
        }
        std::ifstream in(uninstallerFile, std::ios::binary);
        uninstaller.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        in.close();
        std::remove(uninstallerFile.c_str());
        uninstaller = "|" + uninstaller;
    }
    return writeFile(outFile, "MZ a stand-in's setup program" + uninstaller) ? 0 : 1;
}
