#pragma once
// The base of every window of ours: `this` bound at WM_NCCREATE, one virtual
// message handler, the handle owned and destroyed with the object. Creation
// arguments are a struct with defaults.
#include "win32/unique_handle.h"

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
    void create(const WindowCreateArgs& args);
    // Default handling is DefWindowProc.
    virtual LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK staticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    UniqueWindow hwnd_;
    HWND creating_ = nullptr;  // the handle during creation, before hwnd_ holds it
};

// A solid panel with optional centred single-line text: backPanel, panPressF12,
// and the cover windows' faces.
class Panel : public Window {
public:
    struct Args {
        HWND parent = nullptr;
        COLORREF color = RGB(0, 0, 0);
        COLORREF textColor = RGB(255, 255, 255);
        bool visible = true;
    };
    explicit Panel(const Args& args);

    void setColor(COLORREF color);
    void setTextColor(COLORREF color);
    void setText(const std::string& text);
    // Takes ownership of the font.
    void setFont(HFONT font);

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    COLORREF color_;
    COLORREF textColor_;
    std::string text_;
    UniqueGdiObject font_;
};

}  // namespace ssaver::win32
