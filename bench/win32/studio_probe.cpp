// How the studio's window answers while it works: starts ssaver-studio.exe
// with the given arguments, sends its main window a message every few
// milliseconds with SendMessageTimeout and times each reply, for as long as
// the studio runs, and watches its slide list for the first small picture on
// the screen and for the last one put in. Each reply is counted in a phase:
// for --make, "scan" while the title said "Show Studio" from the message's
// sending to its reply, else "save" (the unattended save follows the scan at
// once, on the window's thread); for a data folder opened, "open" until its
// rows are listed, then "thumbnails". A studio that opened a data folder is
// closed once every row has its picture. Built and run under Wine by
// bench/studio.sh. With STUDIO_PROBE_SLOW set, each answer over 50 ms is told
// on the error stream with its phase and when it was asked, from the start.
//
//   studio_probe.exe <ssaver-studio.exe> <its arguments...>
// prints one line per phase with answers, worst_ms and p99_ms, then
//   rows_ms=<start to the rows listed> first_thumbnail_ms=<start to the first
//   picture seen> first_after_rows_ms=<rows to it> all_thumbnails_ms=<start to
//   every row's picture in, or -1>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Found {
    DWORD process;
    HWND window;
};

BOOL CALLBACK findStudio(HWND window, LPARAM param) {
    auto* found = reinterpret_cast<Found*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    if (process == found->process && std::wstring(name) == L"SSaverStudio" && IsWindowVisible(window)) {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

// Memory in the studio's process for the list view's messages that take a pointer.
class RemoteBuffer {
public:
    RemoteBuffer(HANDLE process, std::size_t size) : process_(process) {
        address_ = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteBuffer() {
        if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    void* address() const { return address_; }
    void write(const void* bytes, std::size_t size) const { WriteProcessMemory(process_, address_, bytes, size, nullptr); }
    void read(void* bytes, std::size_t size) const { ReadProcessMemory(process_, address_, bytes, size, nullptr); }

private:
    HANDLE process_;
    void* address_ = nullptr;
};

bool scanning(HWND window) {
    wchar_t title[256] = L"";
    InternalGetWindowText(window, title, 256);  // asks the window nothing
    return std::wstring(title) == L"Show Studio";
}

std::wstring quoted(const wchar_t* argument) {
    std::wstring text = argument;
    return text.find(L' ') == std::wstring::npos ? text : L"\"" + text + L"\"";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: studio_probe.exe <ssaver-studio.exe> <arguments...>\n");
        return 2;
    }
    std::wstring command = quoted(argv[1]);
    bool opensFolder = true;
    for (int n = 2; n < argc; ++n) {
        command += L" " + quoted(argv[n]);
        if (std::wstring(argv[n]) == L"--make") opensFolder = false;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    const Clock::time_point start = Clock::now();
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        std::fprintf(stderr, "studio_probe: cannot start the studio (%lu)\n", GetLastError());
        return 1;
    }
    Found found{started.dwProcessId, nullptr};
    while (!found.window && msSince(start) < 60000 && WaitForSingleObject(started.hProcess, 5) == WAIT_TIMEOUT)
        EnumWindows(findStudio, reinterpret_cast<LPARAM>(&found));
    if (!found.window) {
        std::fprintf(stderr, "studio_probe: the studio showed no window\n");
        return 1;
    }
    const HWND window = found.window;
    const HWND list = FindWindowExW(window, nullptr, L"SysListView32", nullptr);
    RemoteBuffer buffer(started.hProcess, sizeof(LVITEMW) + sizeof(RECT));
    const COLORREF blank = GetSysColor(COLOR_WINDOW);

    std::map<std::wstring, std::vector<double>> replies;
    double rowsAt = -1, firstAt = -1, allAt = -1, closedAt = -1;
    double nextFullLook = 0;
    int rows = 0;
    while (WaitForSingleObject(started.hProcess, 0) == WAIT_TIMEOUT && msSince(start) < 20 * 60 * 1000) {
        const bool scanBefore = scanning(window);
        const bool listedBefore = rows > 0;
        const Clock::time_point sent = Clock::now();
        DWORD_PTR ignored = 0;
        const bool answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &ignored) != 0;
        const wchar_t* phase = opensFolder ? (listedBefore ? L"thumbnails" : L"open")
                                           : (scanBefore && answered && scanning(window) ? L"scan" : L"save");
        // One held up until the window went counts too: it waited that long.
        const double took = msSince(sent);
        replies[phase].push_back(took);
        if (took > 50 && std::getenv("STUDIO_PROBE_SLOW"))
            std::fprintf(stderr, "slow phase=%ls at_ms=%.0f took_ms=%.1f alive=%d title=%d\n", phase,
                         std::chrono::duration<double, std::milli>(sent - start).count(), took, IsWindow(window) ? 1 : 0,
                         scanning(window) ? 1 : 0);
        if (!answered && !IsWindow(window)) break;
        rows = list ? static_cast<int>(SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 30000,
                                                                     &ignored) ? ignored : 0)
                              : 0;
        if (rows > 0 && rowsAt < 0) rowsAt = msSince(start);
        // The second row's picture: the first is selected, and drawn tinted.
        if (rows > 1 && firstAt < 0) {
            RECT icon{};
            icon.left = LVIR_ICON;
            buffer.write(&icon, sizeof icon);
            if (SendMessageTimeoutW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(buffer.address()), SMTO_NORMAL,
                                    30000, &ignored)) {
                buffer.read(&icon, sizeof icon);
                POINT middle{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
                ClientToScreen(list, &middle);
                HDC screen = GetDC(nullptr);
                const COLORREF seen = GetPixel(screen, middle.x, middle.y);
                ReleaseDC(nullptr, screen);
                if (seen != CLR_INVALID && seen != blank) firstAt = msSince(start);
            }
        }
        // Every row's image, now and then: it costs a message a row.
        if (rows > 0 && allAt < 0 && msSince(start) >= nextFullLook) {
            nextFullLook = msSince(start) + 250;
            bool all = true;
            for (int row = 0; row < rows && all; ++row) {
                LVITEMW item{};
                item.mask = LVIF_IMAGE;
                item.iItem = row;
                buffer.write(&item, sizeof item);
                SendMessageTimeoutW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(buffer.address()), SMTO_NORMAL, 30000,
                                    &ignored);
                buffer.read(&item, sizeof item);
                all = item.iImage > 0;
            }
            if (all) allAt = msSince(start);
        }
        if (opensFolder && allAt >= 0 && closedAt < 0) {
            closedAt = msSince(start);
            PostMessageW(window, WM_CLOSE, 0, 0);
        }
        Sleep(10);
    }
    WaitForSingleObject(started.hProcess, 60000);
    for (auto& [phase, times] : replies) {
        std::sort(times.begin(), times.end());
        const double worst = times.back();
        const double p99 = times[std::min(times.size() - 1, static_cast<std::size_t>(times.size() * 0.99))];
        std::printf("phase=%ls answers=%zu worst_ms=%.1f p99_ms=%.1f\n", phase.c_str(), times.size(), worst, p99);
    }
    std::printf("rows_ms=%.0f first_thumbnail_ms=%.0f first_after_rows_ms=%.0f all_thumbnails_ms=%.0f\n", rowsAt,
                firstAt, firstAt >= 0 && rowsAt >= 0 ? firstAt - rowsAt : -1.0, allAt);
    return 0;
}
