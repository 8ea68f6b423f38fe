/*
 * Shows a caption as a child window and turns a left press and release into a call of onClick_.
 * The caption is kept as the window's own text: setText stores it there and paint reads it back.
 * The setters only invalidate, so drawing waits for WM_PAINT.
 */
#include "win32/link_label.h"

#include "win32/gdi.h"

#include <utility>

namespace ssaver::win32 {

LinkLabel::LinkLabel(Args args) : color_(args.color), onClick_(std::move(args.onClick)) {
    WindowCreateArgs create;
    create.className = args.className;
    create.title = args.text;
    create.style = WS_CHILD;
    create.parent = args.parent;
    create.classStyle = 0;
    Window::create(create);
}

void LinkLabel::setFont(HFONT font) {
    font_ = font;
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void LinkLabel::setText(const std::string& text) {
    SetWindowTextA(hwnd(), text.c_str());
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void LinkLabel::paint() {
    const PaintDc paint(hwnd());
    const HDC dc = paint.get();
    RECT r;
    GetClientRect(hwnd(), &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    // With no font set the guard selects nothing, and the DC's default font draws the text.
    SelectedObject font(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color_);
    const std::string text = windowText(hwnd());
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_TOP | DT_SINGLELINE);
}

LRESULT LinkLabel::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint();
        return 0;
    case WM_SETCURSOR:
        SetCursor(LoadCursorA(nullptr, IDC_HAND));
        return TRUE;
    case WM_LBUTTONDOWN:
        pressed_ = true;
        return 0;
    case WM_LBUTTONUP: {
        RECT r;
        GetClientRect(hwnd(), &r);
        // The exchange clears the flag on every release, inside or out, and before onClick_ runs;
        // a release without a press here does nothing.
        if (std::exchange(pressed_, false) && PtInRect(&r, mousePoint(lParam))) onClick_();
        return 0;
    }
    default:
        return Window::onMessage(message, wParam, lParam);
    }
}

}  // namespace ssaver::win32
