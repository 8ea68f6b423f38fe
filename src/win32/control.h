#pragma once
// A child window of one of the system's control classes, owned by its object.
// The system sends a control's notifications to its parent; the parent hands
// them back here (reflect), so each control handles its own and the parent
// matches no handles.
//
// Fonts: a control never owns its font, and neither do our own drawn parts
// (Panel, LinkLabel). The window that lays its parts out makes their fonts,
// keeps each for as long as a part holds it (declared before the parts, so it
// goes after them), and hands a new one to every part before the old one goes.
#include "win32/unique_handle.h"

#include <string>

namespace ssaver::win32 {

struct ControlCreateArgs;
// How a control's window is made. The default, CreateWindowExA, makes one
// that holds its texts in the system's code page; makeWideControl makes a
// Unicode one, whose texts setText(std::wstring) and textW() carry whole.
using ControlMaker = HWND (*)(const ControlCreateArgs& args);
// CreateWindowExW, `text` read in the system's code page (wide_controls.cpp).
HWND makeWideControl(const ControlCreateArgs& args);

struct ControlCreateArgs {
    const char* className = nullptr;  // a system class: "BUTTON", "EDIT", TRACKBAR_CLASSA…
    std::string text;
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
    HWND parent = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    ControlMaker maker = nullptr;  // nullptr: CreateWindowExA
};

class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    HWND hwnd() const { return hwnd_.get(); }
    void setBounds(int x, int y, int width, int height);
    void setVisible(bool visible);
    bool visible() const;
    void setEnabled(bool enabled);
    bool enabled() const;
    // Borrowed: see the rule above.
    void setFont(HFONT font);
    void setText(const std::string& text);
    std::string text() const;
    // Whole in a wide control; in another, what its code page holds of them.
    void setText(const std::wstring& text);
    std::wstring textW() const;
    void focus();
    bool focused() const;

    // A parent calls this with every WM_COMMAND, WM_NOTIFY, WM_HSCROLL,
    // WM_VSCROLL and WM_CTLCOLOR* it receives. True when `control` is one of ours and it
    // handled the message; `result` is then the answer.
    static bool reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

protected:
    // Raises AppError, with the system's code, when the system cannot make the window.
    explicit Control(const ControlCreateArgs& args);
    // The notification that reached the parent; false leaves it to the parent.
    virtual bool onNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;

private:
    static Control* fromHandle(HWND window);

    UniqueWindow hwnd_;
};

}  // namespace ssaver::win32
