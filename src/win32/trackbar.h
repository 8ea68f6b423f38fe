#pragma once
// The system's horizontal track bar with its settings as a struct, the position
// as a typed value, and its own change notification.
#include "win32/control.h"

#include <functional>

namespace ssaver::win32 {

class Trackbar : public Control {
public:
    struct Args {
        HWND parent = nullptr;
        int minimum = 0;
        int maximum = 100;
        int tickFrequency = 1;
        int lineSize = 1;   // the arrow keys' step
        int pageSize = 10;  // Page Up and Page Down's step
        int thumbLength = 20;
    };
    explicit Trackbar(const Args& args);

    int position() const;
    // Moves the thumb without raising onChanged.
    void setPosition(int position);
    void setThumbLength(int length);
    // Raised on every move by the user: keys, mouse, wheel.
    std::function<void()> onChanged;

protected:
    bool onNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace ssaver::win32
