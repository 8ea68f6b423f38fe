// A stand-in for the Windows SDK's signtool.exe. Each start appends to the file
// SSAVER_STAND_IN_SIGNTOOL_LOG its own path and then each argument as the C
// runtime parsed it, one per line, and an empty line. With
// SSAVER_STAND_IN_SIGNTOOL_FAIL set it prints that on its standard error and
// exits 1, as signtool does on an error; otherwise it "signs" the file named
// last by appending a mark to it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const char* logName = std::getenv("SSAVER_STAND_IN_SIGNTOOL_LOG");
    if (FILE* log = std::fopen(logName ? logName : "", "ab")) {
        std::fprintf(log, "%s\n", self);
        for (int i = 1; i < argc; ++i) std::fprintf(log, "%s\n", argv[i]);
        std::fprintf(log, "\n");
        std::fclose(log);
    }
    if (const char* failure = std::getenv("SSAVER_STAND_IN_SIGNTOOL_FAIL")) {
        std::fprintf(stderr, "%s\n", failure);
        return 1;
    }
    if (argc < 2) return 1;
    FILE* file = std::fopen(argv[argc - 1], "ab");
    if (!file) return 1;
    std::fputs("+signed by the stand-in", file);
    return std::fclose(file) == 0 ? 0 : 1;
}
