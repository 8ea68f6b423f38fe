/*
 * Ties a C++ object to a Win32 window, so that messages arrive as calls of the virtual onMessage.
 * create() passes `this` through CreateWindowExA, and the static procedure stores it in the
 * window's user data at WM_NCCREATE. Later messages find the object there until WM_NCDESTROY
 * clears it. A standard exception from a handler ends in the procedure and goes to the box set
 * with setWindowErrorBox.
 */
#include "win32/window.h"

#include "win32/system_error.h"

#include <string>
#include <utility>

namespace ssaver::win32 {

namespace {
std::function<void(const std::string&)>& errorBox() {
    static std::function<void(const std::string&)> show;
    return show;
}
}  // namespace

std::function<void(const std::string&)> setWindowErrorBox(std::function<void(const std::string&)> show) {
    // Hands back the previous handler, so a caller can put it back later.
    return std::exchange(errorBox(), std::move(show));
}

void Window::create(const WindowCreateArgs& args) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA existing{};
    // A class is registered once per name: the style and icon of the first window made with it
    // hold for the later ones too.
    if (!GetClassInfoA(instance, args.className, &existing)) {
        WNDCLASSA windowClass{};
        windowClass.style = args.classStyle;
        windowClass.lpfnWndProc = staticWindowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hIcon = args.icon;
        windowClass.lpszClassName = args.className;
        if (!RegisterClassA(&windowClass)) raiseSystemError("Error registering window class", args.className);
    }
    HWND window = CreateWindowExA(args.exStyle, args.className, args.title.c_str(), args.style, args.x, args.y,
                                  args.width, args.height, args.parent, nullptr, instance, this);
    if (!window) raiseSystemError("Error creating window", args.className);
    hwnd_.reset(window);
}

LRESULT CALLBACK Window::staticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* self = static_cast<Window*>(create->lpCreateParams);
        self->creating_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, can come before WM_NCCREATE, when no object is
    // known yet.
    if (!self) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The object outlives its handle only while it is being destroyed.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        // The system is already destroying the window, so the handle is given up rather than
        // destroyed a second time.
        self->hwnd_.release();
        return self->defaultProc_(window, message, wParam, lParam);
    }
    // Exceptions must not travel through the system code that called this procedure.
    try {
        return self->onMessage(message, wParam, lParam);
    } catch (const std::exception& e) {
        if (errorBox()) errorBox()(e.what());
        return 0;
    }
}

std::string windowText(HWND window) {
    // One more byte for the terminating zero: "abc" needs 4, GetWindowTextA returns 3, and the
    // resize drops the zero.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

LRESULT Window::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages sent from within CreateWindowExA arrive before create() has stored the handle;
    // creating_ serves until then.
    return defaultProc_(hwnd_ ? hwnd_.get() : creating_, message, wParam, lParam);
}

void Window::setBounds(int x, int y, int width, int height) {
    SetWindowPos(hwnd(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::setVisible(bool visible) { ShowWindow(hwnd(), visible ? SW_SHOW : SW_HIDE); }

// Reads the window's own style bit; IsWindowVisible would also say no while a parent is hidden.
bool Window::visible() const { return (GetWindowLongA(hwnd(), GWL_STYLE) & WS_VISIBLE) != 0; }

}  // namespace ssaver::win32
