// The file layer against the system's real file functions: no file is
// written, replaced or removed through a link or a file with a second name,
// nor in a folder that is a link. Wine 8 makes no links itself, but shows Unix
// ones made inside its drives (a hard link in the link count, a symbolic link
// to a folder as a reparse point), so they are planted with the Unix `ln`,
// which Wine starts like a program of its own.
#include "base/error.h"
#include "base/file.h"
#include "base/replacing_file.h"
#include "base/refused_writes.h"
#include "harness/time_limit.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <string>

using namespace ssaver;
using ssaver::test::RefusedWrite;
using ssaver::test::refusedWrites;

namespace {

// The Unix path Wine keeps a Windows path at (through Wine's own export).
std::string unixPathOf(const std::string& windowsPath) {
    using ToUnix = char*(CDECL*)(const WCHAR*);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    REQUIRE_MESSAGE(bool(toUnix), "planting Unix links needs Wine");
    std::wstring wide(windowsPath.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    char* unix = toUnix(wide.c_str());
    REQUIRE(bool(unix));
    std::string result = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

bool planted(const std::string& link) { return GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES; }

// `ln [-s] from to` on Windows paths, waited for: Wine gives no handle of a
// Unix program it starts.
void unixLink(bool symbolic, const std::string& from, const std::string& to) {
    std::string commandLine = std::string("/bin/ln ") + (symbolic ? "-s " : "") + "\"" + unixPathOf(from) + "\" \"" +
                              unixPathOf(to) + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    REQUIRE(CreateProcessA("Z:\\bin\\ln", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &info));
    if (info.hThread) CloseHandle(info.hThread);
    if (info.hProcess) CloseHandle(info.hProcess);
    const DWORD limit = static_cast<DWORD>(e2e::timeLimitMs(10000));
    const DWORD start = GetTickCount();
    while (!planted(to) && GetTickCount() - start < limit) Sleep(20);
    REQUIRE_MESSAGE(planted(to), "ln made no " << to);
}

void writeText(const std::string& path, const std::string& text) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    REQUIRE(h != INVALID_HANDLE_VALUE);
    DWORD done = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
    CloseHandle(h);
}

std::string readText(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "(cannot be read)";
    std::string text(1 << 16, '\0');
    DWORD done = 0;
    ReadFile(h, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
    CloseHandle(h);
    text.resize(done);
    return text;
}

// A folder "data" for the program and beside it a folder "other" of
// someone else's, under a fresh folder in the temporary folder.
struct Planted {
    std::string root, data, other, target;

    Planted() {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        static int counter = 0;
        root = std::string(temp) + "ssaver-links-" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(counter++) + "\\";
        data = root + "data\\";
        other = root + "other\\";
        REQUIRE(CreateDirectoryA(root.c_str(), nullptr));
        REQUIRE(CreateDirectoryA(data.c_str(), nullptr));
        REQUIRE(CreateDirectoryA(other.c_str(), nullptr));
        writeText(other + "Startup.cmd", "someone else's");
        target = data + "Image001.bmp";
    }
    ~Planted() { removeTree(root); }

    // Every name under the root with its bytes, or its attributes for a link or
    // a folder; a link is listed, not entered.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> out;
        list(root, "", out);
        return out;
    }

private:
    static void list(const std::string& folder, const std::string& prefix, std::map<std::string, std::string>& out) {
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return;
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const DWORD attributes = found.dwFileAttributes;
            if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                out[prefix + name] = "reparse point";
            } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
                out[prefix + name] = "folder";
                list(folder + name + "\\", prefix + name + "\\", out);
            } else {
                out[prefix + name] = readText(folder + name);
            }
        } while (FindNextFileA(h, &found));
        FindClose(h);
    }
    static void removeTree(const std::string& folder) {
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = found.cFileName;
                if (name == "." || name == "..") continue;
                const std::string path = folder + name;
                // A link goes as itself; what it leads to stays.
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                    !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                    removeTree(path + "\\");
                else if (!DeleteFileA(path.c_str()))
                    RemoveDirectoryA(path.c_str());
            } while (FindNextFileA(h, &found));
            FindClose(h);
        }
        RemoveDirectoryA(folder.c_str());
    }
};

DWORD linkCount(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return info.nNumberOfLinks;
}

bool isReparsePoint(const std::string& path) {
    WIN32_FIND_DATAA found;
    std::string name = path;
    if (!name.empty() && name.back() == '\\') name.pop_back();
    HANDLE h = FindFirstFileA(name.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

struct Plant {
    const char* name;
    std::function<void(Planted&)> make;
    std::function<bool(const Planted&)> seen;  // the system sees what was planted
};

// Wine 8 shows a Unix symbolic link to a folder as a reparse point, and one to
// a file as the file itself, reached by its own path.
const Plant kPlants[] = {
    {"the target is a symbolic link to a file",
     [](Planted& p) { unixLink(true, p.other + "Startup.cmd", p.target); },
     [](const Planted& p) { return readText(p.target) == "someone else's"; }},
    {"the target has a second name",
     [](Planted& p) { unixLink(false, p.other + "Startup.cmd", p.target); },
     [](const Planted& p) { return linkCount(p.target) == 2; }},
    {"the folder is a symbolic link",
     [](Planted& p) {
         std::string other = p.other;
         other.pop_back();
         unixLink(true, other, p.data + "link");
         p.target = p.data + "link\\Startup.cmd";
     },
     [](const Planted& p) { return isReparsePoint(p.data + "link"); }},
};

}  // namespace

TEST_CASE("Windows: nothing is written, replaced or removed through a link, and what it leads to is untouched") {
    for (const Plant& plant : kPlants) {
        for (const RefusedWrite& way : refusedWrites()) {
            CAPTURE(std::string(plant.name));
            CAPTURE(std::string(way.name));
            Planted planted;
            plant.make(planted);
            REQUIRE(plant.seen(planted));
            const auto before = planted.snapshot();
            way.act(planted.target);
            CHECK(planted.snapshot() == before);
            CHECK(readText(planted.other + "Startup.cmd") == "someone else's");
        }
    }
}

TEST_CASE("Windows: a plain file in a plain folder is still written, replaced and removed, by its handle") {
    Planted planted;
    writeText(planted.target, "old");
    {
        ReplacingFile file(planted.target);
        file.write("new", 3);
        // Until the commit the old file stands, and the new one has a name of its own.
        CHECK(readText(planted.target) == "old");
        CHECK(GetFileAttributesA(file.temporaryPath().c_str()) != INVALID_FILE_ATTRIBUTES);
        file.commit();
    }
    CHECK(readText(planted.target) == "new");
    {
        ReplacingFile abandoned(planted.target);
        abandoned.write("half", 4);
    }
    {
        File file(planted.target, File::Mode::CreateOrReplace);
        file.write("x", 1);
        file.close();
    }
    CHECK(readText(planted.target) == "x");
    {
        // Held open by a reader that lets others delete it: removed all the same.
        HANDLE reader = CreateFileA(planted.target.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
        REQUIRE(reader != INVALID_HANDLE_VALUE);
        CHECK(removeFile(planted.target));
        CloseHandle(reader);
    }
    CHECK(GetFileAttributesA(planted.target.c_str()) == INVALID_FILE_ATTRIBUTES);
    CHECK_FALSE(removeFile(planted.target));
    CHECK(planted.snapshot() ==
          std::map<std::string, std::string>{{"data", "folder"}, {"other", "folder"},
                                             {"other\\Startup.cmd", "someone else's"}});
}

TEST_CASE("Windows: a temporary name taken by a link is passed over, and what the link leads to is untouched") {
    Planted planted;
    static std::uint64_t next;
    next = 1;
    unixLink(true, planted.other + "Startup.cmd", ReplacingFile::temporaryPathFor(planted.target, 1));
    unixLink(false, planted.other + "Startup.cmd", ReplacingFile::temporaryPathFor(planted.target, 2));
    {
        ReplacingFile file(planted.target, [] { return next++; });
        CHECK(file.temporaryPath() == ReplacingFile::temporaryPathFor(planted.target, 3));
        file.write("picture", 7);
        file.commit();
    }
    CHECK(readText(planted.target) == "picture");
    CHECK(readText(planted.other + "Startup.cmd") == "someone else's");
}
