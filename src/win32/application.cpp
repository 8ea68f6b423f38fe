#include "win32/application.h"

#include "base/error.h"

#include "win32/system_error.h"
#include "win32/window.h"

namespace ssaver::win32 {

namespace {

constexpr const char* kApplicationWindowClass = "SSaverApplication";

LRESULT CALLBACK applicationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS) {
        // Activating the application passes the keyboard focus to its main window.
        auto* application = reinterpret_cast<Application*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        // A disabled main window, as behind a modal box, must not take the focus; the default
        // handling then applies.
        if (application && application->mainWindow() && IsWindowEnabled(application->mainWindow())) {
            SetFocus(application->mainWindow());
            return 0;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

Application::Application(HINSTANCE instance, std::string title) : instance_(instance), title_(std::move(title)) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = applicationWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    windowClass.lpszClassName = kApplicationWindowClass;
    WNDCLASSA existing{};
    if (!GetClassInfoA(instance, kApplicationWindowClass, &existing) && !RegisterClassA(&windowClass))
        raiseSystemError("Error registering window class", kApplicationWindowClass);
    // Zero size at the screen's centre, never shown with an area of its own.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    window_.reset(CreateWindowExA(0, kApplicationWindowClass, title_.c_str(),
                                  WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y,
                                  0, 0, nullptr, nullptr, instance, nullptr));
    if (!window_) raiseSystemError("Error creating window", kApplicationWindowClass);
    SetWindowLongPtrA(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    previousErrorBox_ = setWindowErrorBox([this](const std::string& message) { showError(message); });
}

Application::~Application() {
    setWindowErrorBox(std::move(previousErrorBox_));
    while (!windows_.empty()) windows_.pop_back();
    SetWindowLongPtrA(window_.get(), GWLP_USERDATA, 0);
}

bool Application::processMessage() {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) {
        terminated_ = true;
        return true;
    }
    if (hook_) hook_(msg);
    if (dialogWindow_ && IsWindow(dialogWindow_) && IsDialogMessageA(dialogWindow_, &msg)) return true;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

void Application::processMessages() {
    while (processMessage()) {
    }
}

void Application::run() {
    while (!terminated_) {
        // Waits only on an empty queue: after a handled message more may be waiting, and
        // WaitMessage would not return for those already seen.
        if (!processMessage() && !terminated_) WaitMessage();
    }
}

void Application::terminate() { PostQuitMessage(0); }

void Application::showError(const std::string& message) const {
    MessageBoxA(GetActiveWindow() ? GetActiveWindow() : handle(), errorBoxText(message).c_str(), title_.c_str(),
                MB_OK | MB_ICONERROR);
}

}  // namespace ssaver::win32
