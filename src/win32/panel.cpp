/*
 * Draws a coloured rectangle with optional edge and text from the values its setters store. Each
 * setter only invalidates, and WM_PAINT then draws everything from those fields. A message is
 * first offered to Control::reflect, and the panel handles just what that leaves.
 */
#include "win32/panel.h"

#include "win32/control.h"
#include "win32/gdi.h"

namespace ssaver::win32 {

Panel::Panel(const Args& args) : color_(args.color), textColor_(args.textColor), bevel_(args.bevel) {
    WindowCreateArgs create;
    create.className = args.className;
    // WS_CLIPCHILDREN keeps the fill in WM_PAINT from painting over child controls.
    create.style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (args.visible ? WS_VISIBLE : 0);
    create.exStyle = WS_EX_CONTROLPARENT;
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
    font_ = font;
    InvalidateRect(hwnd(), nullptr, TRUE);
}

LRESULT Panel::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (Control::reflect(message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_NEXTDLGCTL:
        // GA_ROOT climbs the whole parent chain, so a panel inside another panel reaches the
        // top-level window in one send.
        return SendMessageA(GetAncestor(hwnd(), GA_ROOT), message, wParam, lParam);
    case WM_CLOSE:
        return 0;  // only a top-level window closes, and not by a control's Esc
    case WM_ERASEBKGND:
        return 1;  // painted whole in WM_PAINT, so nothing flickers
    case WM_PAINT: {
        const PaintDc paint(hwnd());
        const HDC dc = paint.get();
        RECT client;
        GetClientRect(hwnd(), &client);
        UniqueBrush brush(CreateSolidBrush(color_));
        FillRect(dc, &client, brush.get());
        // Drawn after the fill, which would cover it. Without BF_ADJUST the rectangle stays as it
        // was, so the text is centred in the full client area.
        if (bevel_) DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);
        if (!text_.empty()) {
            // Declared after the paint DC, so the old font is back before EndPaint.
            SelectedObject font(dc, font_);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, textColor_);
            // DT_NOPREFIX draws an ampersand as it is instead of underlining the next letter.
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
