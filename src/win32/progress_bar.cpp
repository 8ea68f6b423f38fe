#include "win32/progress_bar.h"

#include <commctrl.h>

namespace ssaver::win32 {

ProgressBar::ProgressBar(const Args& args) : Control(ControlCreateArgs{PROGRESS_CLASSA, "", WS_CHILD, 0, args.parent}) {}

void ProgressBar::setProgress(int done, int total) {
    const int range = total > 0 ? total : 1;
    if (range != range_) SendMessageA(hwnd(), PBM_SETRANGE32, 0, range);
    range_ = range;
    SendMessageA(hwnd(), PBM_SETPOS, static_cast<WPARAM>(done), 0);
}

}  // namespace ssaver::win32
