#pragma once
// A page of the show's values in a window of its own beside the studio's
// main window: owned by it, opened from its menu and put away (hidden) by
// Esc, the close box or its Close button, walked with Tab and the labels'
// mnemonics, in the system's message font at its DPI. Each change the
// person makes is handed on as one field's new value; the studio makes it an
// edit of the show and shows the page the show's values again after every
// edit, undo and redo.
#include "studio/show_wide_values.h"
#include "win32/button.h"
#include "win32/gdi.h"
#include "win32/static_text.h"
#include "win32/window.h"

#include <functional>
#include <memory>
#include <string>

namespace ssaver::win32 {

class StudioPage : public Window {
public:
    // Shows the page in front of the studio, the focus on its first control.
    void open();
    // The show's values; none (no show) disables the page's controls.
    void show(const ShowWideValues* values);

    std::function<void(ShowField field, const ShowValue& value)> onChanged;

protected:
    StudioPage(HWND owner, const char* className, const std::string& title);
    // After the page's controls exist: the fonts, the size, the values.
    void finishCreate();

    // The controls from `values`, none when there is no show.
    virtual void refresh(const ShowWideValues* values) = 0;
    // Places the controls for the DPI and font; returns the client size wanted.
    virtual SIZE layout() = 0;
    virtual void setEnabled(bool enabled) = 0;
    // The studio's refresh or a change made here: tells the page's own
    // changes from the person's.
    void change(ShowField field, const ShowValue& value);

    int px(int designed) const;
    int dpi() const { return dpi_; }
    HFONT font() const { return font_.get(); }
    // A label on the left, the control beside it in the rest of `width`,
    // `extra` (a Browse button) at the right end; `top` moves down past the
    // row, which is `height` high (0: one line). A drop-down list's height
    // includes the list it drops.
    enum class RowKind { Line, DropDown };
    void placeRow(StaticText* label, HWND control, int& top, int left, int width, HWND extra = nullptr,
                  int height = 0, RowKind kind = RowKind::Line);

    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // A control's text as UTF-8, and set from UTF-8 only where it differs,
    // so a box being typed in keeps its caret.
    static std::string textOf(HWND control);
    static void setTextOf(HWND control, const std::string& text);

    std::unique_ptr<Button> close_;

private:
    void createFont();
    void resize();

    HWND owner_;
    int dpi_;
    bool refreshing_ = false;
    UniqueFont font_;
};

}  // namespace ssaver::win32
