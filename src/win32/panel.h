#pragma once
// A solid panel: a plain colour, optionally centred single-line text, and
// optionally the raised one-pixel bevel of the button face. The show's
// background, caption strip and the settings dialog's panels are panels.
//
// A panel can hold the system's controls: the dialog manager walks into it, the
// controls' notifications go back to them (control.h), the text box's Tab
// request goes on to the top-level window, and its Esc does not close the panel.
#include "win32/window.h"
#include "win32/window_names.h"

#include <string>

namespace ssaver::win32 {

class Panel : public Window {
public:
    struct Args {
        HWND parent = nullptr;
        COLORREF color = RGB(0, 0, 0);
        COLORREF textColor = RGB(255, 255, 255);
        bool visible = true;
        bool bevel = false;
        const char* className = kPanelClass;  // tests and peers find the dialog's panels by theirs
    };
    explicit Panel(const Args& args);

    void setColor(COLORREF color);
    void setTextColor(COLORREF color);
    void setText(const std::string& text);
    // Borrowed, as every control's font is (control.h).
    void setFont(HFONT font);

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    COLORREF color_;
    COLORREF textColor_;
    bool bevel_;
    std::string text_;
    HFONT font_ = nullptr;
};

}  // namespace ssaver::win32
