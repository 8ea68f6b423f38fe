#pragma once
// Helpers for driving a running show: find its window, wait for its end, read an
// error box, keep a foreground window of the test's own.
#include "harness/harness.h"

#include <memory>
#include <string>

namespace e2e {

constexpr const char* kShowCaption = "Full Screen - Screen Saver Window ";

// Waits until the show's window is visible and active (watching the input).
HWND waitForShowWindow(RunningSaver& run, int timeoutMs = 15000);

// A visible top-level window of the test's own, made the foreground window, as the
// window that was active when the system started the screen saver.
class ForegroundWindow {
public:
    ForegroundWindow();
    ~ForegroundWindow();
    HWND hwnd() const { return hwnd_; }
    // Pumps this thread's messages (the window belongs to the test's thread).
    static void pump();
    // Whether the window was activated since the last reset (seen while pumping):
    // a brief hand-back of the foreground leaves this mark even when the
    // desktop takes the foreground again a moment later.
    bool activated() const { return activated_; }
    void resetActivated() { activated_ = false; }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_;
    bool activated_ = false;
};

// Records every foreground window seen while it exists, polling every
// millisecond (Wine delivers no foreground events across processes).
class ForegroundWatch {
public:
    ForegroundWatch();
    ~ForegroundWatch();
    // Whether `window` was the foreground window at some point since the start.
    bool sawForeground(HWND window) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The text of the process's message box, if one is open ("" otherwise), with its caption.
struct ErrorBox {
    HWND window = nullptr;
    std::string caption;
    std::string text;
};
ErrorBox findErrorBox(DWORD processId);
// Presses the box's OK button and waits until the box is gone.
void dismissErrorBox(const ErrorBox& box);

// The taskbar window, if the desktop has one.
HWND taskbarWindow();

}  // namespace e2e
