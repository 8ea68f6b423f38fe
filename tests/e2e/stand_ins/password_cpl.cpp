// A stand-in for the system's "PASSWORD.CPL", whose answer the test controls.
// Each call appends one line to ssaver-password.log in the Windows directory:
// the cursor display counter seen during the dialog. The answer is the first
// character of ssaver-password.answer there: '1' accepts, anything else refuses.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {
std::string windowsFile(const char* name) {
    char buffer[MAX_PATH];
    UINT n = GetWindowsDirectoryA(buffer, MAX_PATH);
    std::string path(buffer, n);
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + name;
}
}  // namespace

extern "C" __declspec(dllexport) BOOL WINAPI SSAVER_STAND_IN_EXPORT(HWND owner) {
    (void)owner;
    const int counter = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    if (FILE* log = std::fopen(windowsFile("ssaver-password.log").c_str(), "ab")) {
        std::fprintf(log, "%d\n", counter);
        std::fclose(log);
    }
    char answer = '0';
    if (FILE* f = std::fopen(windowsFile("ssaver-password.answer").c_str(), "rb")) {
        answer = static_cast<char>(std::fgetc(f));
        std::fclose(f);
    }
    return answer == '1';
}
