#pragma once
// The system's push button, with its own click notification. "&" in the text
// marks the accelerator letter that Alt presses it with.
#include "win32/control.h"

#include <functional>
#include <string>

namespace ssaver::win32 {

class Button : public Control {
public:
    struct Args {
        HWND parent = nullptr;
        std::string text;
        ControlMaker maker = nullptr;  // makeWideControl: a Unicode one (control.h)
    };
    explicit Button(const Args& args);

    // Raised by a click, by Space or Enter while it has the focus, and by its accelerator.
    std::function<void()> onClicked;

protected:
    bool onNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace ssaver::win32
