// The ini rules against the system's real private-profile functions.
#include "win32/win32_ini_file.h"

#include "base/error.h"
#include "data/data_folder.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <string>

using namespace ssaver;

namespace {

// GetWindowsDirectoryA returns the length without the closing null, so the string takes exactly n
// characters. A backslash is added only when it is not there yet, since a Windows directory that
// is a drive's root already ends in one.
std::string windowsDirectoryFile(const std::string& name) {
    char buffer[MAX_PATH];
    UINT n = GetWindowsDirectoryA(buffer, MAX_PATH);
    std::string dir(buffer, n);
    if (dir.back() != '\\') dir += '\\';
    return dir + name;
}

// Clears the file before and after each use, so leftovers of an aborted run cannot leak into a
// case. `name` must stay declared before `path`, whose initialiser reads it.
struct IniFixture {
    std::string name = "SSaverIniTest.ini";
    std::string path = windowsDirectoryFile(name);
    IniFixture() { remove(); }
    ~IniFixture() { remove(); }
    void remove() const {
        // A read-only file cannot be deleted, so the attributes are reset first. RemoveDirectoryA
        // covers the test that puts a folder here; the call that does not fit just fails, and its
        // result is ignored.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
        RemoveDirectoryA(path.c_str());
    }
    void write(const std::string& text) const {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD done = 0;
        WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
        // The file is opened without sharing, so it must be closed before the ini functions can
        // read it.
        CloseHandle(h);
    }
};

}  // namespace

TEST_CASE("an ini named without folder lives in the Windows directory") {
    IniFixture fixture;
    win32::Win32IniFile ini(fixture.name);
    ini.writeInteger(kIniSection, kIniKeyVolume, 30000);
    CHECK(GetFileAttributesA(fixture.path.c_str()) != INVALID_FILE_ATTRIBUTES);
    CHECK(ini.readInteger(kIniSection, kIniKeyVolume, kNoVolume) == 30000);
}

TEST_CASE("Volume and Path as the system stores them") {
    struct Case {
        const char* file;
        int volume;
        const char* path;
    };
    const Case cases[] = {
        {"", -1, ""},
        {"[Data]\r\nVolume=0x8000\r\nPath=C:\\Shows\\Ocean\\\r\n", 32768, "C:\\Shows\\Ocean\\"},
        {"[Data]\r\nVolume=12abc\r\n", -1, ""},
        {"[Data]\r\nVolume=$10\r\n", 16, ""},
        {"[Data]\r\nVolume=\r\n", -1, ""},
        {"[Other]\r\nVolume=5\r\nPath=x\r\n", -1, ""},
        {"[data]\r\nvolume=7\r\n", 7, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.file);
        IniFixture fixture;
        // The first row leaves no file at all, so it tests a missing ini, not an empty one.
        if (*c.file) fixture.write(c.file);
        win32::Win32IniFile ini(fixture.name);
        CHECK(ini.readInteger(kIniSection, kIniKeyVolume, kNoVolume) == c.volume);
        CHECK(ini.readString(kIniSection, kIniKeyPath, "") == c.path);
    }
}

TEST_CASE("Path keeps up to 2047 characters") {
    IniFixture fixture;
    // 3 + 3000 + 1 = 3004 characters, so the cut at 2047 falls inside the run of p's and loses the
    // closing backslash.
    const std::string longPath = "C:\\" + std::string(3000, 'p') + "\\";
    fixture.write("[Data]\r\nPath=" + longPath + "\r\n");
    win32::Win32IniFile ini(fixture.name);
    std::string read = ini.readString(kIniSection, kIniKeyPath, "");
    CHECK(read.size() == 2047);
    CHECK(read == longPath.substr(0, 2047));
}

TEST_CASE("a write that the system refuses raises the ini's error") {
    // A folder in the ini's place cannot be written as a file, even by root
    // (Wine ignores the read-only attribute for a privileged user).
    IniFixture fixture;
    // The fixture's destructor takes this folder away again.
    REQUIRE(CreateDirectoryA(fixture.path.c_str(), nullptr));
    win32::Win32IniFile ini(fixture.name);
    CHECK_THROWS_WITH_AS(ini.writeInteger(kIniSection, kIniKeyVolume, 2), "Unable to write to SSaverIniTest.ini",
                         AppError);
}
