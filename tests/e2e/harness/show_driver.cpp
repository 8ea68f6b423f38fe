/*
 * Follows a running show from the test's process by watching which window is in the foreground.
 * ForegroundWindow notes its own activation, but only while the test's thread handles messages;
 * ForegroundWatch samples the whole desktop from a thread of its own and needs no pumping. The
 * error box functions work as a pair: the result of findErrorBox is what dismissErrorBox closes.
 */
#include "harness/show_driver.h"

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace e2e {

HWND waitForShowWindow(RunningSaver& run, int timeoutMs) {
    HWND found = nullptr;
    waitFor(
        [&] {
            found = findProcessWindow(run.processId(), kShowCaption);
            if (!found || !IsWindowVisible(found)) return false;
            // Active means its first activation has run: the input watch is on.
            return GetForegroundWindow() == found;
        },
        timeoutMs);
    return found;
}

LRESULT CALLBACK ForegroundWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The low word tells how the window was activated, by a click or otherwise; both count. The
    // high word holds the minimized state and is left out.
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
        if (auto* self = reinterpret_cast<ForegroundWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA)))
            self->activated_ = true;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

ForegroundWindow::ForegroundWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "SSaverTestForeground";
    RegisterClassA(&windowClass);
    hwnd_ = CreateWindowExA(0, "SSaverTestForeground", "test foreground", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                            100, 300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetForegroundWindow(hwnd_);
    pump();
}

ForegroundWindow::~ForegroundWindow() {
    // Messages sent during DestroyWindow then find no object to write to.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

void ForegroundWindow::pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Shared by the poller and the test's thread: `mutex` guards `seen`, while `stop` is atomic and
// needs no lock. It lives on the heap, so the poller's pointer stays valid until the join.
struct ForegroundWatch::State {
    std::mutex mutex;
    std::set<HWND> seen;
    std::atomic<bool> stop{false};
    std::thread poller;
};

ForegroundWatch::ForegroundWatch() : state_(std::make_unique<State>()) {
    state_->poller = std::thread([state = state_.get()] {
        while (!state->stop) {
            HWND window = GetForegroundWindow();
            {
                // The lock ends before the sleep, so sawForeground does not wait out a pause.
                std::lock_guard<std::mutex> lock(state->mutex);
                state->seen.insert(window);
            }
            Sleep(1);
        }
    });
}

ForegroundWatch::~ForegroundWatch() {
    state_->stop = true;
    // The poller must have ended before the state is freed; destroying a thread that is still
    // joinable would also terminate the program.
    state_->poller.join();
}

bool ForegroundWatch::sawForeground(HWND window) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->seen.count(window) != 0;
}

ErrorBox findErrorBox(DWORD processId) {
    ErrorBox box;
    for (HWND window : processWindows(processId)) {
        if (windowClass(window) != "#32770" || !IsWindowVisible(window)) continue;
        box.window = window;
        box.caption = windowCaption(window);
        char text[1024] = {};
        // 0xFFFF is the control id of a message box's text. Text beyond 1023 characters is cut
        // off.
        GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
        box.text = text;
        break;
    }
    return box;
}

void dismissErrorBox(const ErrorBox& box) {
    if (!box.window) return;
    // Posted rather than sent, so the test does not hang on a busy process.
    PostMessageA(box.window, WM_COMMAND, IDOK, 0);
    waitFor([&] { return !IsWindow(box.window); }, 5000);
}

HWND taskbarWindow() { return FindWindowA("Shell_TrayWnd", nullptr); }

}  // namespace e2e
