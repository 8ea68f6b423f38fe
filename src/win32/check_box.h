#pragma once
// The system's check box, which checks and clears itself when clicked or
// given Space, with its own change notification. "&" in the text marks the
// letter that Alt moves to it with.
#include "win32/control.h"

#include <functional>
#include <string>

namespace ssaver::win32 {

class CheckBox : public Control {
public:
    struct Args {
        HWND parent = nullptr;
        std::string text;
        ControlMaker maker = nullptr;  // makeWideControl: a Unicode one (control.h)
    };
    explicit CheckBox(const Args& args);

    bool checked() const;
    // Without raising onChanged.
    void setChecked(bool checked);
    // Raised when the person checks or clears it.
    std::function<void()> onChanged;

protected:
    bool onNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace ssaver::win32
