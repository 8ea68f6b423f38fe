#include "win32/combo_box.h"

namespace ssaver::win32 {

ComboBox::ComboBox(const Args& args)
    // The height is the dropped list's: the box itself is as high as its font.
    : Control(ControlCreateArgs{"COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0,
                                args.parent, 0, 0, 0, 0, args.maker}) {}

void ComboBox::addItem(const std::string& text) {
    SendMessageA(hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int ComboBox::selection() const { return static_cast<int>(SendMessageA(hwnd(), CB_GETCURSEL, 0, 0)); }

// CB_SETCURSEL sends no CBN_SELCHANGE.
void ComboBox::setSelection(int index) { SendMessageA(hwnd(), CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

bool ComboBox::onNotification(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != WM_COMMAND || HIWORD(wParam) != CBN_SELCHANGE) return false;
    if (onChanged) onChanged();
    result = 0;
    return true;
}

}  // namespace ssaver::win32
