#pragma once
// The system's multi-line text box, read-only, with a vertical scroll bar and
// lines wrapped at its width. Though read-only it keeps the colours of a text
// box, not of the face around it.
#include "win32/control.h"

namespace ssaver::win32 {

class ReadOnlyEdit : public Control {
public:
    struct Args {
        HWND parent = nullptr;
        ControlMaker maker = nullptr;  // makeWideControl: a Unicode one (control.h)
    };
    explicit ReadOnlyEdit(const Args& args);

    // Lines as the box shows them, wrapped ones counted, and one line's length.
    int lineCount() const;
    int lineLength(int line) const;
    // Only a box with room on the screen is a stop of the Tab key.
    void setTabStop(bool stop);

protected:
    bool onNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace ssaver::win32
