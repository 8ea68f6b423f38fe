#include "win32/static_text.h"

#include "win32/gdi.h"

namespace ssaver::win32 {

StaticText::StaticText(const Args& args)
    : Control(ControlCreateArgs{"STATIC", args.text, WS_CHILD | WS_VISIBLE | SS_LEFT, 0, args.parent, 0, 0, 0, 0,
                                args.maker}) {}

SIZE StaticText::textSize(HFONT font) const {
    const std::string content = text();
    WindowDc dc(hwnd());
    // The font must be selected before measuring. It is declared after the DC, so it is deselected
    // before the DC is released.
    SelectedObject selected(dc.get(), font);
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT draws nothing; it grows the rectangle from (0, 0), so right and bottom are the
    // size.
    DrawTextA(dc.get(), content.c_str(), static_cast<int>(content.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return {r.right, r.bottom};
}

bool StaticText::onNotification(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != WM_CTLCOLORSTATIC) return false;
    SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
    result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    return true;
}

}  // namespace ssaver::win32
