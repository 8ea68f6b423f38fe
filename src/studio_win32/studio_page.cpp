/*
 * Runs the window of a page of show values, while a derived class supplies the controls, their
 * values and their places. Creation takes two steps: the constructor makes the window, and
 * finishCreate must follow once the controls exist. Font and size go together, at the start and on
 * a new DPI: createFont calls resize, which asks layout for the client size. Values come in
 * through show and leave through change, with refreshing_ keeping the first from setting off the
 * second.
 */
#include "studio_win32/studio_page.h"

#include "base/device_pixels.h"
#include "studio_win32/wide_names.h"
#include "win32/control.h"
#include "win32/message_font.h"
#include "win32/window_dpi.h"

#include <algorithm>
#include <vector>

namespace ssaver::win32 {

namespace {
// Designed pixels, as laid out for 96 DPI.
constexpr int kLabelWidth = 130;
constexpr int kRowHeight = 23;
constexpr int kRowGap = 6;
constexpr int kBrowseWidth = 80;
constexpr int kDropHeight = 200;
}  // namespace

StudioPage::StudioPage(HWND owner, const char* className, const std::string& title)
    : owner_(owner), dpi_(windowDpi(owner)) {
    WindowCreateArgs args;
    args.className = className;
    args.title = title;
    args.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    args.exStyle = WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME;
    args.x = CW_USEDEFAULT;
    args.y = CW_USEDEFAULT;
    // For a popup window this is its owner, not a parent: the page stays above the studio and is
    // destroyed with it.
    args.parent = owner;
    create(args);
    // The owner's DPI was only a first guess, as the page may have been created at another.
    if (const int dpi = windowDpi(hwnd()); dpi != dpi_) dpi_ = dpi;
}

// Cannot be part of the constructor: layout, refresh and setEnabled are virtual, and the derived
// class's versions are not callable there yet.
void StudioPage::finishCreate() {
    createFont();
    show(nullptr);
}

int StudioPage::px(int designed) const { return toDevicePixels(designed, dpi_); }

void StudioPage::createFont() {
    UniqueFont font = messageFont(dpi_);
    std::swap(font_, font);
    // The controls take the new font in layout; the old one goes after that.
    resize();
}

void StudioPage::resize() {
    const SIZE client = layout();
    RECT frame{0, 0, client.cx, client.cy};
    // Grows the client size by caption and borders. The left and top edges turn negative, so the
    // outer size is a difference: -3 to 403 is 406 wide.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(hwnd(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(hwnd(), GWL_EXSTYLE)));
    SetWindowPos(hwnd(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void StudioPage::placeRow(StaticText* label, HWND control, int& top, int left, int width, HWND extra, int height,
                          RowKind kind) {
    // A given height is in device pixels already; only the default is scaled.
    const int row = height > 0 ? height : px(kRowHeight);
    const int boxLeft = left + px(kLabelWidth);
    int boxWidth = width - px(kLabelWidth);
    if (label) {
        label->setFont(font());
        const SIZE size = label->textSize(font());
        // The label is centred on the first line even beside a taller control, and cut at its
        // column's width.
        label->setBounds(left, top + (px(kRowHeight) - size.cy) / 2, std::min<int>(size.cx, px(kLabelWidth)), size.cy);
    }
    if (extra) {
        // At 96 DPI, with left 8 and width 400, the box starts at 138 and shrinks from 270 to 184;
        // the button then runs from 328 to 408, the row's right end.
        boxWidth -= px(kBrowseWidth) + px(kRowGap);
        SendMessageW(extra, WM_SETFONT, reinterpret_cast<WPARAM>(font()), TRUE);
        MoveWindow(extra, boxLeft + boxWidth + px(kRowGap), top, px(kBrowseWidth), px(kRowHeight), TRUE);
    }
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font()), TRUE);
    MoveWindow(control, boxLeft, top, boxWidth, kind == RowKind::DropDown ? px(kDropHeight) : row, TRUE);
    // A drop-down moves `top` by one line too, not by the height of its list.
    top += row + px(kRowGap);
}

void StudioPage::open() {
    // Must be read before ShowWindow makes it true.
    const bool wasVisible = IsWindowVisible(hwnd()) != FALSE;
    ShowWindow(hwnd(), SW_SHOW);
    SetForegroundWindow(hwnd());
    if (wasVisible) return;  // the focus stays where it was left
    // Goes through this window's own WM_NEXTDLGCTL case, so a text box's text is selected as well.
    if (HWND first = GetNextDlgTabItem(hwnd(), nullptr, FALSE))
        SendMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
}

void StudioPage::show(const ShowWideValues* values) {
    // Setting a control's text or state can send its change notification at once; change drops
    // those while this is set, or a refresh would come back as edits.
    refreshing_ = true;
    refresh(values);
    setEnabled(values != nullptr);
    refreshing_ = false;
}

void StudioPage::change(ShowField field, const ShowValue& value) {
    if (!refreshing_ && onChanged) onChanged(field, value);
}

std::string StudioPage::textOf(HWND control) {
    // One more than the length, for the null that GetWindowTextW writes; the resize after it keeps
    // only the characters copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return utf8FromWideName(text);
}

void StudioPage::setTextOf(HWND control, const std::string& text) {
    if (textOf(control) != text) SetWindowTextW(control, wideNameFromUtf8(text).c_str());
}

LRESULT StudioPage::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // Comes first, so a control's notification taken here never reaches the WM_COMMAND case below.
    if (Control::reflect(message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_COMMAND:
        // The dialog manager's Esc, and Enter where no button takes it.
        if (LOWORD(wParam) == IDCANCEL && lParam == 0) PostMessageW(hwnd(), WM_CLOSE, 0, 0);
        return 0;
    // With a nonzero low word in lParam, wParam is the control itself; otherwise wParam gives the
    // direction, nonzero for the previous one.
    case WM_NEXTDLGCTL: {
        // What a dialog's own procedure does for the dialog manager, which
        // moves the focus so for a label's mnemonic: a text box's text selected.
        HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                     : GetNextDlgTabItem(hwnd(), GetFocus(), wParam != 0 ? TRUE : FALSE);
        if (!target) return 0;
        SetFocus(target);
        if (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(target, EM_SETSEL, 0, -1);
        return 0;
    }
    case WM_CLOSE:
        // Put away, not destroyed: it opens again as it was left.
        ShowWindow(hwnd(), SW_HIDE);
        // Hands activation back to the studio instead of leaving the system to choose a window.
        if (owner_) SetActiveWindow(owner_);
        return 0;
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(hwnd(), &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        // Tells the system the background is painted.
        return 1;
    }
    case kWmDpiChanged: {
        // Set before createFont, which reads it for the font and, through px, for the layout.
        dpi_ = LOWORD(wParam);
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        // Only the suggested position is used; the size follows from the new layout.
        SetWindowPos(hwnd(), nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        createFont();
        return 0;
    }
    default:
        return Window::onMessage(message, wParam, lParam);
    }
}

}  // namespace ssaver::win32
