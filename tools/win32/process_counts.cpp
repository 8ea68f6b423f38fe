// process_counts: what Windows reports about a running program, for the soak
// script. Finds the process by its file name and prints one line of key=value
// pairs: its id, handle count, GDI and USER object counts, its windows (top
// level and child), and whether an error box (a visible dialog of class
// "#32770") is up, with that box's caption and text.
//
// A count the system does not report (Wine's GetGuiResources is one) is
// printed as "-" so the caller can say so instead of showing a zero. Next to
// the documented calls it prints counts taken the long way, which Wine does
// keep: "tablehandles" counts the process's entries in the system handle list,
// "gditable" the live, non-stock entries of the process's GDI handle table
// (read from its memory through the PEB), and "windows"/"childwindows" its
// windows, the bulk of its USER objects.
//
// Built for Windows by scripts/soak itself, not by CMake:
//   x86_64-w64-mingw32-g++ -O2 -static process_counts.cpp -o process_counts.exe
// Usage: process_counts NAME.scr     exit 0 found, 1 not running, 2 usage
#define _WIN32_WINNT 0x0601
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The id of the first process whose file name is `exeName` (letter case
// ignored), or 0.
DWORD findProcess(const char* exeName) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = Process32First(snapshot, &entry); more && found == 0; more = Process32Next(snapshot, &entry))
        if (lstrcmpiA(entry.szExeFile, exeName) == 0) found = entry.th32ProcessID;
    CloseHandle(snapshot);
    return found;
}

struct WindowCensus {
    DWORD processId = 0;
    int topLevel = 0;
    int children = 0;
    std::vector<HWND> errorBoxes;
};

BOOL CALLBACK countChild(HWND, LPARAM param) {
    ++reinterpret_cast<WindowCensus*>(param)->children;
    return TRUE;
}

BOOL CALLBACK countTopLevel(HWND window, LPARAM param) {
    auto* census = reinterpret_cast<WindowCensus*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != census->processId) return TRUE;
    ++census->topLevel;
    EnumChildWindows(window, countChild, param);
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, "#32770") == 0 && IsWindowVisible(window)) census->errorBoxes.push_back(window);
    return TRUE;
}

// Entries of the system handle list (NtQuerySystemInformation class 16).
struct SystemHandleEntry {
    ULONG ownerPid;
    BYTE objectType;
    BYTE flags;
    USHORT handleValue;
    PVOID object;
    ULONG access;
};

// The handles the system lists for `processId`, or -1 when it gives no list.
long countListedHandles(DWORD processId) {
    constexpr auto kSystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
    constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
    std::vector<unsigned char> buffer(1 << 20);
    for (int attempt = 0; attempt < 8; ++attempt) {
        ULONG needed = 0;
        const NTSTATUS status = NtQuerySystemInformation(kSystemHandleInformation, buffer.data(),
                                                         static_cast<ULONG>(buffer.size()), &needed);
        if (status == kInfoLengthMismatch) {
            buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed + 65536));
            continue;
        }
        if (status < 0) return -1;
        const ULONG count = *reinterpret_cast<const ULONG*>(buffer.data());
        const auto* entries = reinterpret_cast<const SystemHandleEntry*>(buffer.data() + sizeof(ULONG_PTR));
        long mine = 0;
        for (ULONG i = 0; i < count; ++i)
            if (entries[i].ownerPid == processId) ++mine;
        return mine;
    }
    return -1;
}

// One entry of Wine's per-process GDI handle table, the same on both pointer sizes.
struct GdiTableEntry {
    UINT64 object;
    ULONG owner;
    USHORT unique;  // bit 7: a stock object
    UCHAR type;     // 0: a free entry
    UCHAR flags;
    UINT64 userPointer;
};
static_assert(sizeof(GdiTableEntry) == 24);
constexpr std::size_t kGdiTableEntries = 0x10000;

// The live GDI objects in the process's handle table, stock objects left out,
// or -1 when the table cannot be read.
long countGdiTableObjects(HANDLE process) {
    PROCESS_BASIC_INFORMATION basic{};
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) < 0) return -1;
    // PEB.GdiSharedHandleTable: 0xF8 into a 64-bit PEB, 0x94 into a 32-bit one.
    const SIZE_T tableField = sizeof(void*) == 8 ? 0xF8 : 0x94;
    void* table = nullptr;
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, static_cast<char*>(static_cast<void*>(basic.PebBaseAddress)) + tableField,
                           &table, sizeof table, &read) ||
        table == nullptr)
        return -1;
    std::vector<GdiTableEntry> entries(kGdiTableEntries);
    if (!ReadProcessMemory(process, table, entries.data(), entries.size() * sizeof(GdiTableEntry), &read))
        return -1;
    long live = 0;
    for (std::size_t i = 0; i < read / sizeof(GdiTableEntry); ++i)
        if (entries[i].type != 0 && (entries[i].unique & 0x80) == 0) ++live;
    return live;
}

std::string windowText(HWND window) {
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

BOOL CALLBACK collectText(HWND child, LPARAM param) {
    char className[64] = "";
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") == 0) {
        auto* text = reinterpret_cast<std::string*>(param);
        const std::string part = windowText(child);
        if (!part.empty()) *text += (text->empty() ? "" : " / ") + part;
    }
    return TRUE;
}

// The text as one line in double quotes, line breaks and quotes replaced.
std::string quoted(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
        else if (c == '"') c = '\'';
    return "\"" + text + "\"";
}

void printCount(const char* key, bool known, unsigned long value) {
    if (known) std::printf(" %s=%lu", key, value);
    else std::printf(" %s=-", key);
}

void printCount(const char* key, long value) { printCount(key, value >= 0, static_cast<unsigned long>(value)); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: process_counts NAME.scr\n");
        return 2;
    }
    const DWORD processId = findProcess(argv[1]);
    if (processId == 0) {
        std::printf("pid=none\n");
        return 1;
    }
    std::printf("pid=%lu", static_cast<unsigned long>(processId));

    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    DWORD handles = 0, gdi = 0, user = 0;
    bool handlesKnown = false, gdiKnown = false, userKnown = false;
    long gdiTable = -1;
    if (process != nullptr) {
        // Wine answers with a zero for any process, so a zero is "not reported".
        handlesKnown = GetProcessHandleCount(process, &handles) != 0 && handles != 0;
        // Zero with an error set is "not reported"; a real process always has
        // some objects of both kinds once it shows a window.
        SetLastError(0);
        gdi = GetGuiResources(process, GR_GDIOBJECTS);
        gdiKnown = gdi != 0 || GetLastError() == 0;
        SetLastError(0);
        user = GetGuiResources(process, GR_USEROBJECTS);
        userKnown = user != 0 || GetLastError() == 0;
        gdiTable = countGdiTableObjects(process);
        CloseHandle(process);
    }
    printCount("handles", handlesKnown, handles);
    printCount("tablehandles", countListedHandles(processId));
    printCount("gditable", gdiTable);
    printCount("gdi", gdiKnown, gdi);
    printCount("user", userKnown, user);

    WindowCensus census;
    census.processId = processId;
    EnumWindows(countTopLevel, reinterpret_cast<LPARAM>(&census));
    std::printf(" windows=%d childwindows=%d errorbox=%d", census.topLevel, census.children,
                static_cast<int>(census.errorBoxes.size()));
    if (!census.errorBoxes.empty()) {
        HWND box = census.errorBoxes.front();
        std::string text;
        EnumChildWindows(box, collectText, reinterpret_cast<LPARAM>(&text));
        std::printf(" errorcaption=%s errortext=%s", quoted(windowText(box)).c_str(), quoted(text).c_str());
    }
    std::printf("\n");
    return 0;
}
