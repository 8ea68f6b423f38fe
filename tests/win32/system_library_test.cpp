// The password libraries' loader against the system's own: it takes a library
// from the system folder and never from where the loader's search would look
// first, the program's own folder.
#include "win32/saver_password.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <cctype>
#include <string>

using namespace ssaver::win32;

namespace {

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string moduleFolder(HMODULE module) {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
    const std::string full(path, n);
    return lowered(full.substr(0, full.find_last_of('\\')));
}

}  // namespace

TEST_CASE("a system library loads from the system folder only") {
    char system[MAX_PATH];
    const UINT n = GetSystemDirectoryA(system, MAX_PATH);
    REQUIRE(n > 0);

    const UniqueLibrary kernel = loadSystemLibrary("KERNEL32.DLL");
    REQUIRE(kernel);
    CHECK(moduleFolder(kernel.get()) == lowered(std::string(system, n)));

    // The password library's stand-in lies beside this program, where a bare
    // name finds it, and not in the system folder.
    const char* besideProgram = "password_cpl.cpl";
    const UniqueLibrary bare(LoadLibraryA(besideProgram));
    REQUIRE(bare);
    CHECK(moduleFolder(bare.get()) == moduleFolder(nullptr));
    CHECK_FALSE(loadSystemLibrary(besideProgram));
}
