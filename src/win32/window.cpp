#include "win32/window.h"

#include "win32/system_error.h"
#include "win32/window_names.h"

#include <string>

namespace ssaver::win32 {

namespace {
std::function<void(const std::string&)>& errorBox() {
    static std::function<void(const std::string&)> show;
    return show;
}
}  // namespace

void setWindowErrorBox(std::function<void(const std::string&)> show) { errorBox() = std::move(show); }

void Window::create(const WindowCreateArgs& args) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA existing{};
    if (!GetClassInfoA(instance, args.className, &existing)) {
        WNDCLASSA windowClass{};
        windowClass.style = args.classStyle;
        windowClass.lpfnWndProc = staticWindowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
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
    if (!self) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The object outlives its handle only while it is being destroyed.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        self->hwnd_.release();
        return DefWindowProcA(window, message, wParam, lParam);
    }
    try {
        return self->onMessage(message, wParam, lParam);
    } catch (const std::exception& e) {
        if (errorBox()) errorBox()(e.what());
        return 0;
    }
}

LRESULT Window::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd_ ? hwnd_.get() : creating_, message, wParam, lParam);
}

void Window::setBounds(int x, int y, int width, int height) {
    SetWindowPos(hwnd(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::setVisible(bool visible) { ShowWindow(hwnd(), visible ? SW_SHOW : SW_HIDE); }

bool Window::visible() const { return (GetWindowLongA(hwnd(), GWL_STYLE) & WS_VISIBLE) != 0; }

Panel::Panel(const Args& args) : color_(args.color), textColor_(args.textColor) {
    WindowCreateArgs create;
    create.className = kPanelClass;
    create.style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (args.visible ? WS_VISIBLE : 0);
    create.parent = args.parent;
    Window::create(create);
}

void Panel::setColor(COLORREF color) {
    color_ = color;
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void Panel::setTextColor(COLORREF color) {
    textColor_ = color;
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void Panel::setText(const std::string& text) {
    text_ = text;
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void Panel::setFont(HFONT font) {
    font_.reset(font);
    InvalidateRect(hwnd(), nullptr, TRUE);
}

LRESULT Panel::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // painted whole in WM_PAINT, so nothing flickers
    case WM_PAINT: {
        const PaintDc paint(hwnd());
        const HDC dc = paint.get();
        RECT client;
        GetClientRect(hwnd(), &client);
        UniqueBrush brush(CreateSolidBrush(color_));
        FillRect(dc, &client, brush.get());
        if (!text_.empty()) {
            SelectedObject font(dc, font_.get());
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, textColor_);
            DrawTextA(dc, text_.c_str(), static_cast<int>(text_.size()), &client,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        return 0;
    }
    default:
        return Window::onMessage(message, wParam, lParam);
    }
}

}  // namespace ssaver::win32
