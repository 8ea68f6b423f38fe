/*
 * Puts the saver and its data on disk, runs it as a separate process, sends it keyboard and mouse
 * input and reads back its windows and the screen's pixels. setBuiltSaverPath has to run first,
 * because SaverInstall copies the program from the path stored there. The copy's path goes to
 * RunningSaver, whose process id then feeds the window searches. Polling goes through waitFor,
 * which stretches its limit with timeLimitMs. Folders, ini and process are cleaned up by
 * destructors, so a RunningSaver belongs after the SaverInstall and DataFolder it uses and is then
 * destroyed before them.
 */
#include "harness/harness.h"

#include <atomic>
#include <cstdio>
#include <stdexcept>

namespace e2e {

namespace {
std::string g_saverPath;
// Numbers the folders of this process, so that two TempFolders with the same prefix never share a
// path.
std::atomic<int> g_folderCounter{0};
// Set by skipCase and not cleared again: one skipped case marks the whole run.
std::atomic<bool> g_skipped{false};

// Deletes depth first, since RemoveDirectory only takes an empty folder. `folder` must end with a
// backslash, because names and the "*" pattern are appended directly. Failures are ignored: a
// missing folder is fine, and the destructor that calls this must not throw.
void removeTree(const std::string& folder) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = data.cFileName;
            if (name == "." || name == "..") continue;
            std::string full = folder + name;
            // A read-only file cannot be deleted, so its attributes are reset first. The test for
            // a directory below uses the attributes found by the search, which this call does not
            // change.
            SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(full + "\\");
            } else {
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryA(folder.c_str());
}
}  // namespace

// GetWindowsDirectoryA returns the length without the terminator, which sets the string's size; on
// failure it is 0 and the result is empty.
std::string windowsFolder() {
    char path[MAX_PATH];
    return std::string(path, GetWindowsDirectoryA(path, MAX_PATH));
}

const std::string& builtSaverPath() { return g_saverPath; }

void setBuiltSaverPath(const std::string& path) {
    g_saverPath = path;
    // For example, "/build/Ocean.scr" becomes "Z:\build\Ocean.scr". The backslashes matter beyond
    // opening the file, since RunningSaver looks for the last one to find a program's folder. A
    // path that does not start with "/" is kept as given.
    if (!path.empty() && path[0] == '/') {  // a Unix path: Wine maps "/" to drive Z:
        g_saverPath = "Z:" + path;
        for (char& c : g_saverPath)
            if (c == '/') c = '\\';
    }
}

void skipCase(const std::string& why) {
    g_skipped = true;
    std::printf("SKIPPED: %s\n", why.c_str());
    std::fflush(stdout);
}

bool anyCaseSkipped() { return g_skipped; }

// The condition is tested before the clock, so it runs at least once even with a limit of 0. The
// limit is only looked at between calls, so a slow condition can overrun it.
bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        // The unsigned difference stays right when the tick count wraps round to 0 during the
        // wait.
        if (GetTickCount() - start >= static_cast<DWORD>(timeLimitMs(timeoutMs))) return false;
        Sleep(5);
    }
}

TempFolder::TempFolder(const std::string& prefix, const std::string& parent) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // With the default prefix, process 1234 gets "ssaver-1234-1\" first, then "ssaver-1234-2\".
    path_ = (parent.empty() ? std::string(temp) : parent) + prefix + "-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++g_folderCounter) + "\\";
    // Process ids are reused, so a run that died early may have left a folder of this very name.
    // Without this, CreateDirectory would fail on it. Only the last level is created, so the
    // parent must exist.
    removeTree(path_);
    if (!CreateDirectoryA(path_.c_str(), nullptr)) throw std::runtime_error("cannot create " + path_);
}

TempFolder::~TempFolder() { removeTree(path_); }

// Replaces what the file held. Binary mode keeps the bytes as they are; text mode would turn the
// "\r\n" that writeLines and writeIni produce into "\r\r\n".
void writeBytes(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string readBytes(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw std::runtime_error("cannot read " + path);
    std::string bytes;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

// True for a folder as well as for a file.
bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string slideName(int slide, const char* extension) {
    char number[16];
    // Three digits are a minimum: 7 gives "Image007" and 1000 gives "Image1000".
    std::snprintf(number, sizeof number, "%03d", slide);
    return std::string("Image") + number + extension;
}

void DataFolder::writeLines(const std::string& name, const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    writeBytes(file(name), bytes);
}

void DataFolder::writeShowSettings(const std::map<int, std::string>& values, int lineCount) const {
    std::vector<std::string> lines(static_cast<std::size_t>(lineCount));
    // Colour and sound lines must hold numbers for the file to load.
    for (int line : {11, 12, 13, 15, 16, 17, 18, 19, 20, 24, 49, 50, 51})
        if (line <= lineCount) lines[static_cast<std::size_t>(line - 1)] = "0";
    if (lineCount >= 24) lines[23] = "1";  // leave the master volume alone
    for (const auto& [line, text] : values)
        if (line >= 1 && line <= lineCount) lines[static_cast<std::size_t>(line - 1)] = text;
    writeLines("Data.dat", lines);
}

void DataFolder::writeDescriptor(int slide, const std::vector<std::string>& lines) const {
    writeLines(slideName(slide, ".dat"), lines);
}

void DataFolder::writeSolidBitmap(int slide, int width, int height, std::uint32_t color) const {
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets 16, a
    // width of 64 needs exactly 192.
    const int stride = (width * 3 + 3) & ~3;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride) * static_cast<std::uint32_t>(height);
    BITMAPFILEHEADER header{};
    BITMAPINFOHEADER info{};
    header.bfType = 0x4D42;
    // The pixels follow the two headers directly, at 14 + 40 = 54. The 64x48 picture of
    // writeMinimalShow thus has 192 * 48 = 9216 bytes of pixels and a file size of 9270.
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + imageSize;
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = imageSize;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    std::string row(static_cast<std::size_t>(stride), '\0');
    for (int x = 0; x < width; ++x) {
        // The file wants blue, green, red, while `color` holds blue in its high byte, so the bytes
        // go out from high to low.
        row[static_cast<std::size_t>(3 * x)] = static_cast<char>((color >> 16) & 0xFF);
        row[static_cast<std::size_t>(3 * x + 1)] = static_cast<char>((color >> 8) & 0xFF);
        row[static_cast<std::size_t>(3 * x + 2)] = static_cast<char>(color & 0xFF);
    }
    // A positive height means the rows are stored bottom up, which makes no difference here
    // because they are all the same.
    for (int y = 0; y < height; ++y) bytes += row;
    writeBytes(file(slideName(slide, ".bmp")), bytes);
}

void DataFolder::writeMinimalShow() const {
    writeSolidBitmap(1, 64, 48, 0x0000FF);
    writeDescriptor(1, {"5", "128", "40", "", ""});
    writeShowSettings();
}

// If the copy fails, the exception still removes the folder, since folder_ is already constructed.
// An ini left by an earlier run is removed so that the saver starts without settings until
// writeIni is called.
SaverInstall::SaverInstall(const std::string& exeName) : folder_("saver"), exeName_(exeName) {
    exePath_ = folder_.file(exeName);
    if (!CopyFileA(builtSaverPath().c_str(), exePath_.c_str(), FALSE))
        throw std::runtime_error("cannot copy " + builtSaverPath());
    removeIni();
}

SaverInstall::~SaverInstall() { removeIni(); }

std::string SaverInstall::iniPath() const {
    // Cuts the last four characters, so exeName needs a three-letter extension: "Ocean.scr" gives
    // "Ocean.ini". A name of four characters or fewer leaves an empty base.
    std::string base = exeName_.size() > 4 ? exeName_.substr(0, exeName_.size() - 4) : std::string();
    return windowsFolder() + "\\" + base + ".ini";
}

void SaverInstall::writeIni(const std::map<std::string, std::string>& keys) const {
    std::string text = "[Data]\r\n";
    for (const auto& [key, value] : keys) text += key + "=" + value + "\r\n";
    writeBytes(iniPath(), text);
}

// Resets the attributes first so that a read-only ini can be deleted too. With no ini there, both
// calls fail without effect.
void SaverInstall::removeIni() const {
    SetFileAttributesA(iniPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(iniPath().c_str());
}

RunningSaver::RunningSaver(const std::string& exePath, const std::string& arguments, const std::string& workingFolder) {
    // The quotes keep a path with spaces together as the first argument.
    std::string commandLine = "\"" + exePath + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    std::string folder = workingFolder.empty() ? exePath.substr(0, exePath.find_last_of('\\') + 1) : workingFolder;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // Now and then Wine's loader dies before the new process is set up, and
    // CreateProcess reports ERROR_INTERNAL_ERROR: none of the program's code has
    // run then, so that start is tried again.
    for (int attempt = 1;; ++attempt) {
        // Taken anew for each attempt, so elapsedMs does not count failed starts or the pauses
        // between them.
        QueryPerformanceCounter(&started_);
        if (CreateProcessA(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                           &startup, &info_))
            return;
        // Read at once, before another call can overwrite it. Only ERROR_INTERNAL_ERROR is
        // retried, and the third failure throws whatever the error.
        const DWORD error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == 3)
            throw std::runtime_error("cannot start " + exePath + " (error " + std::to_string(error) + ")");
        Sleep(200);
    }
}

RunningSaver::~RunningSaver() {
    // Must come before the handles are closed, as kill needs the process handle.
    if (running()) kill();
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

std::optional<DWORD> RunningSaver::waitExit(int timeoutMs) {
    if (WaitForSingleObject(info_.hProcess, static_cast<DWORD>(timeLimitMs(timeoutMs))) != WAIT_OBJECT_0)
        return std::nullopt;
    // Only the first call that sees the end sets the time, so later calls leave elapsedMs
    // unchanged. It is the time of noticing: a test that calls waitExit late measures too long.
    if (ended_.QuadPart == 0) QueryPerformanceCounter(&ended_);
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

bool RunningSaver::running() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }

void RunningSaver::kill() {
    TerminateProcess(info_.hProcess, 255);
    // TerminateProcess only starts the ending. The wait matters because a running program's file
    // cannot be deleted, and the folder holding it is usually removed next.
    WaitForSingleObject(info_.hProcess, 5000);
}

// Valid only after waitExit has returned an exit code; until then ended_ is 0, and kill does not
// set it. At 10,000,000 counts a second, a difference of 25,000,000 gives 2500 ms.
double RunningSaver::elapsedMs() const {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(ended_.QuadPart - started_.QuadPart) / static_cast<double>(frequency.QuadPart);
}

namespace {
struct WindowSearch {
    DWORD pid;
    std::vector<HWND> found;
};
BOOL CALLBACK collectProcessWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == search->pid) search->found.push_back(window);
    // TRUE keeps the enumeration going, so all of the process's top-level windows are collected.
    return TRUE;
}
}  // namespace

std::vector<HWND> processWindows(DWORD processId) {
    WindowSearch search{processId, {}};
    EnumWindows(collectProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool waitUntilAnswering(const RunningSaver& run, int timeoutMs) {
    return waitFor(
        [&] {
            // The windows are listed afresh on each poll, as the first may appear at any time. One
            // answer from any window is enough; WM_NULL asks for nothing, so the saver's state is
            // not disturbed.
            for (HWND window : processWindows(run.processId())) {
                DWORD_PTR ignored = 0;
                // A thread that pumps no messages leaves this unanswered.
                if (SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 50, &ignored)) return true;
            }
            return false;
        },
        timeoutMs);
}

QuietEnd watchUntilExit(RunningSaver& run, const std::string& caption, int timeoutMs) {
    QuietEnd end;
    waitFor(
        [&] {
            HWND window = findProcessWindow(run.processId(), caption);
            RECT r{};
            // A window lying wholly left of or above the screen's origin does not count as shown.
            // The flag stays set once raised, even if the window closes again before the exit.
            if (window && IsWindowVisible(window) && GetWindowRect(window, &r) && r.right > 0 && r.bottom > 0)
                end.windowAppeared = true;
            // Checked after the window, so each round looks for it before it can end the watch. A
            // window that comes and goes between two polls is still missed.
            end.exitCode = run.waitExit(0);
            return end.exitCode.has_value();
        },
        timeoutMs);
    return end;
}

HWND findProcessWindow(DWORD processId, const std::string& caption) {
    for (HWND window : processWindows(processId))
        if (windowCaption(window) == caption) return window;
    return nullptr;
}

std::string windowCaption(HWND window) {
    char buffer[512];
    // Returns the length copied, at most 511 characters here, so a longer caption is cut. A
    // failure gives 0 and therefore an empty string.
    int n = GetWindowTextA(window, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? n : 0);
}

std::string windowClass(HWND window) {
    char buffer[256];
    int n = GetClassNameA(window, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? n : 0);
}

bool isTopmost(HWND window) { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

bool coversPrimaryScreen(HWND window) {
    RECT r;
    return GetWindowRect(window, &r) && r.left == 0 && r.top == 0 && r.right == GetSystemMetrics(SM_CXSCREEN) &&
           r.bottom == GetSystemMetrics(SM_CYSCREEN);
}

// TRUE asks for ownership, which is granted only if this call creates the mutex. Ownership belongs
// to the thread, so the object should be destroyed on the thread that made it.
HeldMutex::HeldMutex(const char* name) : handle_(CreateMutexA(nullptr, TRUE, name)) {}
HeldMutex::~HeldMutex() {
    if (handle_) {
        ReleaseMutex(handle_);
        CloseHandle(handle_);
    }
}

// `area` is in screen coordinates, with right and bottom exclusive. It must lie inside the shot,
// because at() does not check its index.
int Screenshot::countNot(std::uint32_t rgb, RECT area) const {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (at(x, y) != rgb) ++count;
    return count;
}

Screenshot captureScreen() {
    // The virtual screen can start below 0: a 1920 wide monitor to the left of the primary one
    // makes `left` -1920. The shot keeps this origin so that at() takes screen coordinates.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return captureArea({left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                        top + GetSystemMetrics(SM_CYVIRTUALSCREEN)});
}

Screenshot captureArea(RECT area) {
    Screenshot shot;
    shot.left = area.left;
    shot.top = area.top;
    shot.width = area.right - area.left;
    shot.height = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shot.width;
    // A negative height stores the top row first, which is the order at() relies on.
    info.bmiHeader.biHeight = -shot.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, shot.width, shot.height, screen, area.left, area.top, SRCCOPY);
    // GDI may batch its drawing calls; the bits may be read directly only once the copy has really
    // been carried out.
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    shot.pixels.assign(p, p + static_cast<std::size_t>(shot.width) * shot.height);
    // The fourth byte of each pixel carries no colour and may hold anything, so it is cleared to
    // let pixels compare equal to 0x00RRGGBB values.
    for (auto& px : shot.pixels) px &= 0x00FFFFFF;
    // The bitmap must be out of the device context before it can be deleted. Its bits go with it,
    // which is why the pixels were copied out first.
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

namespace {
void sendKey(WORD vk, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    // Fills in the scan code as well, as a real keyboard would; the virtual key still decides
    // which key it is. Flags of 0 mean pressed.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}
void sendMouse(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD data = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.mouseData = data;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}
}  // namespace

void pressKey(WORD virtualKey, bool withAlt) {
    if (withAlt) sendKey(VK_MENU, 0);
    sendKey(virtualKey, 0);
    sendKey(virtualKey, KEYEVENTF_KEYUP);
    if (withAlt) sendKey(VK_MENU, KEYEVENTF_KEYUP);
}

void keyUp(WORD virtualKey) { sendKey(virtualKey, KEYEVENTF_KEYUP); }

// The modifier goes down first and comes up last, so it is held for both the press and the release
// of the key.
void pressKeyWith(WORD modifier, WORD virtualKey) {
    sendKey(modifier, 0);
    sendKey(virtualKey, 0);
    sendKey(virtualKey, KEYEVENTF_KEYUP);
    sendKey(modifier, KEYEVENTF_KEYUP);
}

void typeText(const std::string& text) {
    for (char c : text) {
        // Virtual key codes of letters and digits equal their upper-case ASCII codes. That holds
        // for no other text: '.' is 0x2E, the code of the Delete key. Shift is not pressed, so the
        // case of `text` is lost.
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        pressKey(static_cast<WORD>(upper));
    }
}

void typeChars(const std::string& text) {
    for (char c : text) {
        INPUT key[2]{};
        for (INPUT& k : key) {
            k.type = INPUT_KEYBOARD;
            // Each byte is sent as the character of the same value. Without the unsigned step, a
            // byte such as 0xE9 would be sign-extended to 0xFFE9.
            k.ki.wScan = static_cast<WORD>(static_cast<unsigned char>(c));
            k.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        key[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, key, sizeof(INPUT));
    }
}

void moveMouseTo(int x, int y) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    // Absolute positions run from 0 to 65535 across the primary screen, and half the size is added
    // to round. On a width of 1024, x = 512 gives 32800 and the last pixel, 1023, gives exactly
    // 65535.
    sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, (x * 65535 + w / 2) / (w - 1), (y * 65535 + h / 2) / (h - 1));
}

// Relative movement goes through the system's pointer speed and acceleration, so the pointer may
// not travel exactly this many pixels.
void moveMouseBy(int dx, int dy) { sendMouse(MOUSEEVENTF_MOVE, dx, dy); }

void clickMouse(DWORD downFlag, DWORD upFlag) {
    sendMouse(downFlag);
    sendMouse(upFlag);
}

// One notch is 120, positive away from the user. A negative delta passes through the unsigned
// field unchanged in its bits: -120 becomes 0xFFFFFF88.
void turnWheel(int delta) { sendMouse(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(delta)); }

}  // namespace e2e
