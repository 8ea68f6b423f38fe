#pragma once
// Helpers for driving the settings dialog of a running screen saver: find the
// dialog and its parts, read the built-in pictures out of the executable, and
// stand in for the shell's handlers of link schemes.
#include "harness/harness.h"
#include "imaging/bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// Waits until the process shows its settings dialog in the foreground with the
// keyboard focus on a control of it (its first activation is done), so keys
// reach it; nullptr on timeout.
HWND waitForSettingsDialog(RunningSaver& run, int timeoutMs = 15000);

// Windows below `parent`, at any depth, of that class, in the order the system
// enumerates them.
std::vector<HWND> findDescendants(HWND parent, const std::string& className);
// The first of them that is visible, or nullptr.
HWND findVisibleDescendant(HWND parent, const std::string& className);
// The descendant of that class whose window text is `text`, or nullptr.
HWND findDescendantWithText(HWND parent, const std::string& className, const std::string& text);

// The window with the keyboard focus in the thread that owns `window`.
HWND focusedWindowOf(HWND window);

// Client size of a window, and its client area's top left corner on the screen.
SIZE clientSize(HWND window);
POINT clientOrigin(HWND window);

// Moves the mouse to a point of `window`'s client area and clicks the left
// button, once no other top-level window covers that point (a program that the
// shell started may lie over it for a while).
void clickAt(HWND window, int x, int y);

// A picture as 0x00RRGGBB pixels, rows top down.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
// A bitmap resource of the executable, by name.
Picture loadBitmapResource(const std::string& exePath, const char* name);
// A bitmap of this system's (BGR rows) as the screen would show it.
Picture asPicture(const ssaver::Bitmap& bitmap);
// Pixels of `shot` that differ from `picture` placed with its top left at `origin`.
int countDifferences(const Screenshot& shot, const Picture& picture, POINT origin);

// The lines a link_handler stand-in (stand_ins/link_handler.cpp) at `program`
// has logged, one for each start: its command line after its own name.
std::vector<std::string> linkHandlerStarts(const std::string& program);

// Registers, for the time of its life, a copy of the link_handler stand-in as
// the handler of each URL scheme, in place of the prefix's own (put back at
// the end), started as "<handler>" "%1".
class ShellHandlerStandIn {
public:
    explicit ShellHandlerStandIn(std::vector<std::string> schemes);
    ShellHandlerStandIn(const ShellHandlerStandIn&) = delete;
    ShellHandlerStandIn& operator=(const ShellHandlerStandIn&) = delete;
    ~ShellHandlerStandIn();

    // The targets received so far, waiting up to `timeoutMs` for `count` of them.
    std::vector<std::string> targets(std::size_t count, int timeoutMs) const;
    // The handler's own path.
    const std::string& program() const { return program_; }

private:
    struct Saved {
        std::string scheme;
        bool existed = false;
        std::string command;
    };
    TempFolder folder_;
    std::string program_;
    std::vector<Saved> saved_;
};

}  // namespace e2e
