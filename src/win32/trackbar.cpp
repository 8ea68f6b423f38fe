/*
 * Wraps the system's track bar: the constructor sends the settings as messages, and the position
 * is read from the control on demand, not stored.
 */
#include "win32/trackbar.h"

#include <commctrl.h>

namespace ssaver::win32 {

// TBM_SETTICFREQ needs TBS_AUTOTICKS and TBM_SETTHUMBLENGTH needs TBS_FIXEDLENGTH; without these
// styles the messages below have no effect.
Trackbar::Trackbar(const Args& args)
    : Control(ControlCreateArgs{TRACKBAR_CLASSA, "",
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | TBS_HORZ | TBS_BOTTOM |
                                    TBS_AUTOTICKS | TBS_FIXEDLENGTH,
                                0, args.parent}) {
    SendMessageA(hwnd(), TBM_SETRANGEMIN, FALSE, args.minimum);
    SendMessageA(hwnd(), TBM_SETRANGEMAX, FALSE, args.maximum);
    SendMessageA(hwnd(), TBM_SETTICFREQ, static_cast<WPARAM>(args.tickFrequency), 0);
    SendMessageA(hwnd(), TBM_SETLINESIZE, 0, args.lineSize);
    SendMessageA(hwnd(), TBM_SETPAGESIZE, 0, args.pageSize);
    setThumbLength(args.thumbLength);
    setPosition(args.minimum);
}

int Trackbar::position() const { return static_cast<int>(SendMessageA(hwnd(), TBM_GETPOS, 0, 0)); }

// TBM_SETPOS sends no WM_HSCROLL, so a position set by the program does not come back as a user's
// change.
void Trackbar::setPosition(int position) { SendMessageA(hwnd(), TBM_SETPOS, TRUE, position); }

void Trackbar::setThumbLength(int length) { SendMessageA(hwnd(), TBM_SETTHUMBLENGTH, static_cast<WPARAM>(length), 0); }

bool Trackbar::onNotification(UINT message, WPARAM, LPARAM, LRESULT& result) {
    // A horizontal track bar reports the user's moves as WM_HSCROLL, the same message a scroll bar
    // sends.
    if (message != WM_HSCROLL) return false;
    if (onChanged) onChanged();
    result = 0;
    return true;
}

}  // namespace ssaver::win32
