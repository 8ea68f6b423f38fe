#include "win32/read_only_edit.h"

namespace ssaver::win32 {

ReadOnlyEdit::ReadOnlyEdit(const Args& args)
    : Control(ControlCreateArgs{"EDIT", "",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                                    ES_AUTOVSCROLL,
                                WS_EX_CLIENTEDGE, args.parent, 0, 0, 0, 0, args.maker}) {}

int ReadOnlyEdit::lineCount() const { return static_cast<int>(SendMessageA(hwnd(), EM_GETLINECOUNT, 0, 0)); }

int ReadOnlyEdit::lineLength(int line) const {
    // EM_LINELENGTH takes a character index, not a line number, so the line is first turned into
    // the index of its first character.
    const LRESULT start = SendMessageA(hwnd(), EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    return static_cast<int>(SendMessageA(hwnd(), EM_LINELENGTH, static_cast<WPARAM>(start), 0));
}

void ReadOnlyEdit::setTabStop(bool stop) {
    const LONG style = GetWindowLongA(hwnd(), GWL_STYLE);
    SetWindowLongA(hwnd(), GWL_STYLE, stop ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
}

// A read-only edit box asks for its colours with WM_CTLCOLORSTATIC, not WM_CTLCOLOREDIT. The brush
// belongs to the system and must not be deleted.
bool ReadOnlyEdit::onNotification(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != WM_CTLCOLORSTATIC) return false;
    SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
    result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    return true;
}

}  // namespace ssaver::win32
