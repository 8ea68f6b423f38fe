#include "win32/button.h"

namespace ssaver::win32 {

Button::Button(const Args& args)
    : Control(ControlCreateArgs{"BUTTON", args.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
                                args.parent, 0, 0, 0, 0, args.maker}) {}

bool Button::onNotification(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return false;
    if (onClicked) onClicked();
    result = 0;
    return true;
}

}  // namespace ssaver::win32
