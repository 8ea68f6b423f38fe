#pragma once
// The end-to-end harness: starts the real screen saver under a name of the test's
// choice, prepares its ini file in the Windows directory and its data folder, and
// watches what a person would see: its windows, the screen's pixels, its exit.
#include "harness/time_limit.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// The screen saver under test, as given on the test program's command line.
const std::string& builtSaverPath();
void setBuiltSaverPath(const std::string& unixOrWindowsPath);

// A case that cannot check on this machine (what it needs is missing) calls
// skipCase and returns. The reason is printed, and a run in which a case was
// skipped and none failed ends with kSkippedExitCode, which ctest reports as
// skipped for a test set up with that SKIP_RETURN_CODE: such a case never shows
// as passed. Where SSAVER_NO_SKIPS is set (scripts/test) such a run fails.
constexpr int kSkippedExitCode = 77;
void skipCase(const std::string& why);
bool anyCaseSkipped();


// Polls `condition` every few milliseconds until it holds or `timeoutMs` (as
// stretched by timeLimitMs) passed.
bool waitFor(const std::function<bool()>& condition, int timeoutMs);

// A fresh empty folder under the temp folder, removed with its files at the end.
class TempFolder {
public:
    // In the temp folder, or in `parent` (ending with "\\") when given.
    explicit TempFolder(const std::string& prefix = "ssaver", const std::string& parent = {});
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();
    // The folder's path, ending with "\".
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

void writeBytes(const std::string& path, const std::string& bytes);
std::string readBytes(const std::string& path);
bool exists(const std::string& path);

// The Windows directory, where the system keeps a screen saver's ini.
std::string windowsFolder();

// A show's data folder, filled by the test.
class DataFolder : public TempFolder {
public:
    DataFolder() : TempFolder("show") {}
    // Writes a text file of `lines`, each followed by CR LF.
    void writeLines(const std::string& name, const std::vector<std::string>& lines) const;
    // "Data.dat" of `lineCount` lines, empty but for `values` (line number -> text);
    // colour lines default to valid numbers so the file loads.
    void writeShowSettings(const std::map<int, std::string>& values = {}, int lineCount = 51) const;
    // "ImageNNN.dat": display seconds, style, delay, music, loop.
    void writeDescriptor(int slide, const std::vector<std::string>& lines) const;
    // "ImageNNN.bmp" of one colour (0x00BBGGRR).
    void writeSolidBitmap(int slide, int width, int height, std::uint32_t color) const;
    // The smallest valid show: slide 1 with a picture, its descriptor and "Data.dat".
    void writeMinimalShow() const;
};

std::string slideName(int slide, const char* extension);

// A copy of the screen saver under a chosen file name (its ini is named after it),
// with that ini in the Windows directory removed at the start and the end.
class SaverInstall {
public:
    explicit SaverInstall(const std::string& exeName = "Ocean.scr");
    SaverInstall(const SaverInstall&) = delete;
    SaverInstall& operator=(const SaverInstall&) = delete;
    ~SaverInstall();

    const std::string& exePath() const { return exePath_; }
    std::string iniPath() const;
    // Writes section [Data] with the given keys (e.g. Path, Volume).
    void writeIni(const std::map<std::string, std::string>& keys) const;
    void removeIni() const;

private:
    TempFolder folder_;
    std::string exeName_;
    std::string exePath_;
};

// A started process of the screen saver; killed at the end if still running.
class RunningSaver {
public:
    // Started in its own folder unless `workingFolder` says otherwise.
    RunningSaver(const std::string& exePath, const std::string& arguments, const std::string& workingFolder = {});
    RunningSaver(const RunningSaver&) = delete;
    RunningSaver& operator=(const RunningSaver&) = delete;
    ~RunningSaver();

    DWORD processId() const { return info_.dwProcessId; }
    // The exit code, or nothing when it is still running after `timeoutMs` (as
    // stretched by timeLimitMs).
    std::optional<DWORD> waitExit(int timeoutMs);
    bool running() const;
    void kill();
    // Milliseconds from the start to the moment waitExit saw the end.
    double elapsedMs() const;

private:
    PROCESS_INFORMATION info_{};
    LARGE_INTEGER started_{};
    LARGE_INTEGER ended_{};
};

// Waits until one of the process's windows answers a message: the process has
// started, made its first window and pumps its messages. Wine's start of a
// process takes its time, the longer the busier the machine, so a check that
// something does not happen means little before this.
bool waitUntilAnswering(const RunningSaver& run, int timeoutMs);

// How a process that should end without showing itself ended: whether a
// visible window of that caption appeared while it ran (watched while it runs,
// since once the process is gone none of its windows is left to find), and its
// exit code, or nothing when it still ran after `timeoutMs`.
struct QuietEnd {
    bool windowAppeared = false;
    std::optional<DWORD> exitCode;
};
QuietEnd watchUntilExit(RunningSaver& run, const std::string& caption, int timeoutMs);

// Windows of a process, visible or not.
std::vector<HWND> processWindows(DWORD processId);
// The process's first top-level window of that caption (exact), if any.
HWND findProcessWindow(DWORD processId, const std::string& caption);
std::string windowCaption(HWND window);
std::string windowClass(HWND window);
bool isTopmost(HWND window);
// The window's rectangle is the primary screen's, from (0, 0) to its full size.
bool coversPrimaryScreen(HWND window);

// Holds a named mutex, as a running show or preview would.
class HeldMutex {
public:
    explicit HeldMutex(const char* name);
    ~HeldMutex();

private:
    HANDLE handle_;
};

// A screenshot of the whole virtual screen as 0x00RRGGBB pixels.
struct Screenshot {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y - top) * width + (x - left)]; }
    // Pixels of the rectangle that differ from `color`.
    int countNot(std::uint32_t rgb, RECT area) const;
};
Screenshot captureScreen();
// A screenshot of one rectangle of the screen.
Screenshot captureArea(RECT area);
// A Windows colour value (0x00BBGGRR) as 0x00RRGGBB.
constexpr std::uint32_t rgbOf(std::uint32_t colorref) {
    return ((colorref & 0xFF) << 16) | (colorref & 0xFF00) | ((colorref >> 16) & 0xFF);
}

// Real input through SendInput.
void pressKey(WORD virtualKey, bool withAlt = false);
// `virtualKey` pressed while `modifier` (VK_CONTROL, VK_SHIFT, VK_MENU) is held.
void pressKeyWith(WORD modifier, WORD virtualKey);
// Each letter and digit of `text` typed as its key.
void typeText(const std::string& text);
// Any text, as the keyboard's characters (the system's packet keys).
void typeChars(const std::string& text);
void keyUp(WORD virtualKey);
void moveMouseTo(int x, int y);
void moveMouseBy(int dx, int dy);
void clickMouse(DWORD downFlag, DWORD upFlag);
void turnWheel(int delta);

}  // namespace e2e
