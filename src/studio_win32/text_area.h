#pragma once
// The system's multi-line text box for a text of several lines: Enter
// starts a new line, the lines wrap at its width, with its own change
// notification.
#include "win32/control.h"

#include <functional>

namespace ssaver::win32 {

class TextArea : public Control {
public:
    explicit TextArea(HWND parent);

    // Raised by every change the user makes: typing, pasting, cutting.
    std::function<void()> onChanged;

protected:
    bool onNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace ssaver::win32
