/*
 * Sets up the system's edit control for several lines and turns its change notification into the
 * onChanged callback; the notification counts as handled even with no callback set.
 */
#include "studio_win32/text_area.h"

namespace ssaver::win32 {

TextArea::TextArea(HWND parent)
    : Control(ControlCreateArgs{"EDIT", "",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN |
                                    ES_AUTOVSCROLL,
                                WS_EX_CLIENTEDGE, parent}) {}

bool TextArea::onNotification(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != WM_COMMAND || HIWORD(wParam) != EN_CHANGE) return false;
    if (onChanged) onChanged();
    result = 0;
    return true;
}

}  // namespace ssaver::win32
