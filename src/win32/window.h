#pragma once
// The base of every window of ours: `this` bound at WM_NCCREATE, one virtual
// message handler, the handle owned and destroyed with the object. Creation
// arguments are a struct with defaults.
//
// The window layer's event order. The show window (win32_show_window.h) and the
// settings dialog (win32_settings_dialog.h) call their logic's events in this order, and
// the logic's headers point here:
//   create       the window object's constructor, once its window and parts
//                exist and before anything is visible: load().
//   show         show(), before the window becomes visible: present(); then the
//                window is shown and brought to the foreground.
//   activate     right after show: activate(). The show window calls it again
//                each time it becomes the active one (WM_ACTIVATE); the show
//                acts on the first.
//   deactivate   nothing of ours runs.
//   close query  the show window, on WM_CLOSE, its close timer or
//                WM_QUERYENDSESSION: mayClose() decides; a refusal leaves the
//                window as it is. The settings dialog always may close.
//   close        when the query allows it: close(); then the message loop is
//                asked to end.
//   destroy      the object's destructor, when the application destroys the
//                windows it adopted after the main routine's last steps, before
//                the handle goes: teardown().
// An error that escapes an event is shown in the application's error box, and
// the rest of that event is skipped.
#include "win32/gdi.h"
#include "win32/unique_handle.h"

#include <functional>
#include <string>

namespace ssaver::win32 {

struct WindowCreateArgs {
    const char* className = nullptr;  // registered on first use
    std::string title;
    DWORD style = WS_POPUP;
    DWORD exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;
    HWND parent = nullptr;  // parent of a child, owner of a popup
    UINT classStyle = CS_HREDRAW | CS_VREDRAW;
    HICON icon = nullptr;
};

// Where an error that escapes a window's message handler goes: the window
// procedure stops it there, since it must never unwind through the system's
// dispatch. The application sets its standard error box here; nullptr drops it.
// Returns the box set before, for whoever puts it back.
std::function<void(const std::string&)> setWindowErrorBox(std::function<void(const std::string&)> show);

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window() = default;

    HWND hwnd() const { return hwnd_.get(); }
    void setBounds(int x, int y, int width, int height);
    void setVisible(bool visible);
    bool visible() const;

protected:
    // Registers the class on first use. Raises AppError, with the system's code,
    // when the system refuses the class or the window.
    void create(const WindowCreateArgs& args);
    // The same as a Unicode window (wide_controls.cpp): class and window made
    // with the W functions, DefWindowProcW its default, so the controls it
    // holds talk to it in UTF-16. The title is still in the system's code
    // page; a wide one is given with SetWindowTextW.
    void createWide(const WindowCreateArgs& args);
    // Default handling is DefWindowProc.
    virtual LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK staticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    UniqueWindow hwnd_;
    HWND creating_ = nullptr;  // the handle during creation, before hwnd_ holds it
    WNDPROC defaultProc_ = DefWindowProcA;  // DefWindowProcW for a Unicode window
};

// A window's text, as GetWindowText gives it.
std::string windowText(HWND window);
// ... and whole, as GetWindowTextW gives it (wide_controls.cpp).
std::wstring windowTextW(HWND window);

// The point in the window's client area that a mouse message carries in lParam:
// signed, since a captured mouse reports points left of or above the window.
inline POINT mousePoint(LPARAM lParam) {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace ssaver::win32
