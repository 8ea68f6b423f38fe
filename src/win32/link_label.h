#pragma once
// A link: its window text centred at the top in its font and colour on the
// button face, the hand cursor over it, and a click when the left button goes
// down and up over it. Its window text is its caption, so it can be found by it.
// A dead link (one with nothing to open) shows the same caption at the same
// place as plain text: the caption font, the button text's colour, the arrow
// cursor, and no click.
#include "win32/window.h"

#include <functional>
#include <string>

namespace ssaver::win32 {

class LinkLabel : public Window {
public:
    struct Args {
        HWND parent = nullptr;
        std::string text;
        COLORREF color = RGB(0, 0, 0);
        const char* className = nullptr;
        std::function<void()> onClick;
    };
    // Made hidden: the owner shows it once it has its text.
    explicit LinkLabel(Args args);

    // Borrowed, as every control's font is (control.h): the live link's and the
    // dead one's.
    void setFonts(HFONT linkFont, HFONT captionFont);
    void setText(const std::string& text);
    // Live at creation.
    void setLive(bool live);
    bool live() const { return live_; }

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint();

    COLORREF color_;
    std::function<void()> onClick_;
    HFONT linkFont_ = nullptr;
    HFONT captionFont_ = nullptr;
    bool live_ = true;
    bool pressed_ = false;
};

}  // namespace ssaver::win32
