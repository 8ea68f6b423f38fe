// The Unicode forms of our windows and controls, which hold UTF-16 whole:
// the studio's. They are kept out of the files the screen saver links, so its
// program keeps to the 8-bit calls that every Windows it runs on has.
#include "win32/combo_box.h"
#include "win32/control.h"
#include "win32/edit_box.h"
#include "win32/gdi.h"
#include "win32/report_list.h"
#include "win32/static_text.h"
#include "win32/system_error.h"
#include "win32/window.h"

#include <commctrl.h>

#include <iterator>

namespace ssaver::win32 {

namespace {

// Text in the system's code page, as the A functions read it.
std::wstring fromCodePage(const std::string& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

}  // namespace

void Window::createWide(const WindowCreateArgs& args) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring className = fromCodePage(args.className);
    WNDCLASSW existing{};
    if (!GetClassInfoW(instance, className.c_str(), &existing)) {
        WNDCLASSW windowClass{};
        windowClass.style = args.classStyle;
        windowClass.lpfnWndProc = staticWindowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.hIcon = args.icon;
        windowClass.lpszClassName = className.c_str();
        if (!RegisterClassW(&windowClass)) raiseSystemError("Error registering window class", args.className);
    }
    // From WM_NCCREATE on, which must see the wide creation's own texts.
    defaultProc_ = DefWindowProcW;
    HWND window = CreateWindowExW(args.exStyle, className.c_str(), fromCodePage(args.title).c_str(), args.style,
                                  args.x, args.y, args.width, args.height, args.parent, nullptr, instance, this);
    if (!window) raiseSystemError("Error creating window", args.className);
    hwnd_.reset(window);
}

std::wstring windowTextW(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

HWND makeWideControl(const ControlCreateArgs& args) {
    return CreateWindowExW(args.exStyle, fromCodePage(args.className).c_str(), fromCodePage(args.text).c_str(),
                           args.style, args.x, args.y, args.width, args.height, args.parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

void Control::setText(const std::wstring& text) { SetWindowTextW(hwnd(), text.c_str()); }

std::wstring Control::textW() const { return windowTextW(hwnd()); }

void EditBox::setTextQuietly(const std::wstring& text) {
    quiet_ = true;
    setText(text);
    quiet_ = false;
}

void ComboBox::addItem(const std::wstring& text) {
    SendMessageW(hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

SIZE StaticText::textSizeW(HFONT font) const {
    const std::wstring content = textW();
    WindowDc dc(hwnd());
    SelectedObject selected(dc.get(), font);
    RECT r{0, 0, 0, 0};
    DrawTextW(dc.get(), content.c_str(), static_cast<int>(content.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return {r.right, r.bottom};
}

void ReportList::addColumn(const std::wstring& title, int width) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<wchar_t*>(title.c_str());
    column.cx = width;
    SendMessageW(hwnd(), LVM_INSERTCOLUMNW, static_cast<WPARAM>(columns_++), reinterpret_cast<LPARAM>(&column));
}

}  // namespace ssaver::win32
