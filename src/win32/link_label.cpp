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

void LinkLabel::setFonts(HFONT linkFont, HFONT captionFont) {
    linkFont_ = linkFont;
    captionFont_ = captionFont;
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void LinkLabel::setLive(bool live) {
    live_ = live;
    pressed_ = false;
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
    SelectedObject font(dc, live_ ? linkFont_ : captionFont_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, live_ ? color_ : GetSysColor(COLOR_BTNTEXT));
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
        SetCursor(LoadCursorA(nullptr, live_ ? IDC_HAND : IDC_ARROW));
        return TRUE;
    case WM_LBUTTONDOWN:
        pressed_ = live_;
        return 0;
    case WM_LBUTTONUP: {
        RECT r;
        GetClientRect(hwnd(), &r);
        if (std::exchange(pressed_, false) && PtInRect(&r, mousePoint(lParam))) onClick_();
        return 0;
    }
    default:
        return Window::onMessage(message, wParam, lParam);
    }
}

}  // namespace ssaver::win32
