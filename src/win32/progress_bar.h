#pragma once
// The system's progress bar, its range and position as whole numbers.
#include "win32/control.h"

namespace ssaver::win32 {

class ProgressBar : public Control {
public:
    struct Args {
        HWND parent = nullptr;
    };
    explicit ProgressBar(const Args& args);

    void setProgress(int done, int total);

protected:
    bool onNotification(UINT, WPARAM, LPARAM, LRESULT&) override { return false; }

private:
    // Each message the bar is sent repaints it at once; the range is sent
    // only when it changes.
    int range_ = 0;
};

}  // namespace ssaver::win32
