#include "win32/saver_password.h"

#include "startup/system_library_path.h"

namespace ssaver::win32 {

std::optional<std::string> systemLibraryPath(const char* fileName) {
    char buffer[MAX_PATH];
    const UINT length = GetSystemDirectoryA(buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::nullopt;
    return systemLibraryPathIn(std::string_view(buffer, length), fileName);
}

UniqueLibrary loadSystemLibrary(const char* fileName) {
    const std::optional<std::string> path = systemLibraryPath(fileName);
    if (!path) return UniqueLibrary();
    return UniqueLibrary(LoadLibraryExA(path->c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

void changeSaverPassword(HWND owner) {
    const UniqueLibrary library = loadSystemLibrary("MPR.DLL");
    if (!library) return;
    using PwdChangePassword = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);
    auto change = reinterpret_cast<PwdChangePassword>(
        reinterpret_cast<void*>(GetProcAddress(library.get(), "PwdChangePasswordA")));
    if (change) change("SCRSAVE", owner, 0, nullptr);
}

}  // namespace ssaver::win32
