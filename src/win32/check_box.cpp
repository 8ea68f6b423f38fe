#include "win32/check_box.h"

namespace ssaver::win32 {

CheckBox::CheckBox(const Args& args)
    : Control(ControlCreateArgs{"BUTTON", args.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0,
                                args.parent, 0, 0, 0, 0, args.maker}) {}

bool CheckBox::checked() const { return SendMessageA(hwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// BM_SETCHECK sends no BN_CLICKED.
void CheckBox::setChecked(bool checked) {
    SendMessageA(hwnd(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CheckBox::onNotification(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
        // On the button face of the panel that holds it.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        return true;
    }
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return false;
    if (onChanged) onChanged();
    result = 0;
    return true;
}

}  // namespace ssaver::win32
