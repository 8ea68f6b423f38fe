#pragma once
// The system's static text on the button face, sized to its text on request.
#include "win32/control.h"

namespace ssaver::win32 {

class StaticText : public Control {
public:
    struct Args {
        HWND parent = nullptr;
        std::string text;
        ControlMaker maker = nullptr;  // makeWideControl: a Unicode one (control.h)
    };
    explicit StaticText(const Args& args);

    // Width and height of the text in `font`, as the control draws it.
    SIZE textSize(HFONT font) const;
    // ... of a wide one's whole text.
    SIZE textSizeW(HFONT font) const;

protected:
    bool onNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace ssaver::win32
