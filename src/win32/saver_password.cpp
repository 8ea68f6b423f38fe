/*
 * Opens the password dialog through a function looked up by name at run time, so the program
 * itself starts on systems that lack the library or the function.
 */
#include "win32/saver_password.h"

#include "win32/unique_handle.h"

namespace ssaver::win32 {

std::string systemLibraryPath(const char* fileName) {
    char buffer[MAX_PATH];
    UINT length = GetSystemDirectoryA(buffer, MAX_PATH);
    // When the buffer is too small the call returns the size it needs, so a length of MAX_PATH or
    // more means no usable text.
    std::string path = length > 0 && length < MAX_PATH ? std::string(buffer, length) : std::string();
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + fileName;
}

void changeSaverPassword(HWND owner) {
    UniqueLibrary library(LoadLibraryA(systemLibraryPath("MPR.DLL").c_str()));
    if (!library) return;
    using PwdChangePassword = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);
    auto change = reinterpret_cast<PwdChangePassword>(
        reinterpret_cast<void*>(GetProcAddress(library.get(), "PwdChangePasswordA")));
    if (change) change("SCRSAVE", owner, 0, nullptr);
}

}  // namespace ssaver::win32
