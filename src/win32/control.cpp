#include "win32/control.h"

#include "win32/system_error.h"
#include "win32/window.h"

namespace ssaver::win32 {

namespace {
// The window property that leads from a control's handle to its object.
constexpr const char* kControlProperty = "SSaverControl";
}  // namespace

Control::Control(const ControlCreateArgs& args) {
    if (args.maker)
        hwnd_.reset(args.maker(args));
    else
        hwnd_.reset(CreateWindowExA(args.exStyle, args.className, args.text.c_str(), args.style, args.x, args.y,
                                    args.width, args.height, args.parent, nullptr, GetModuleHandleA(nullptr), nullptr));
    if (!hwnd_) raiseSystemError("Error creating window", args.className);
    SetPropA(hwnd_.get(), kControlProperty, this);
}

Control::~Control() {
    // The derived part is already gone here, so messages sent while the window is destroyed must
    // no longer find the object.
    if (hwnd_) RemovePropA(hwnd_.get(), kControlProperty);
}

Control* Control::fromHandle(HWND window) {
    return window ? static_cast<Control*>(GetPropA(window, kControlProperty)) : nullptr;
}

bool Control::reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        break;
    case WM_NOTIFY: {
        Control* control = fromHandle(reinterpret_cast<const NMHDR*>(lParam)->hwndFrom);
        return control && control->onNotification(message, wParam, lParam, result);
    }
    default:
        return false;
    }
    Control* control = fromHandle(reinterpret_cast<HWND>(lParam));
    return control && control->onNotification(message, wParam, lParam, result);
}

void Control::setBounds(int x, int y, int width, int height) {
    SetWindowPos(hwnd(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::setVisible(bool visible) { ShowWindow(hwnd(), visible ? SW_SHOW : SW_HIDE); }

// Reads the control's own style bit, so a hidden parent does not make this false.
bool Control::visible() const { return (GetWindowLongA(hwnd(), GWL_STYLE) & WS_VISIBLE) != 0; }

void Control::setEnabled(bool enabled) { EnableWindow(hwnd(), enabled ? TRUE : FALSE); }

bool Control::enabled() const { return IsWindowEnabled(hwnd()) != FALSE; }

void Control::setFont(HFONT font) { SendMessageA(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

void Control::setText(const std::string& text) { SetWindowTextA(hwnd(), text.c_str()); }

std::string Control::text() const { return windowText(hwnd()); }

void Control::focus() { SetFocus(hwnd()); }

bool Control::focused() const { return GetFocus() == hwnd(); }

}  // namespace ssaver::win32
