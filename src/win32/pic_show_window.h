#pragma once
// The picture area of the show window: a child window that owns the
// transition component and the 32-bit (BGRX) top-down DIB section it paints into. Each
// transition step reaches the screen as one blit of the rectangle it changed,
// straight from the DIB, so no frame is ever half drawn and nothing is erased
// between steps. The pacing worker hands its steps to this window's thread
// through a private window message and runs above normal priority.
//
// The component and its drawing surface live behind this class: the show
// window sees only the component's interface.
#include "win32/window.h"

#include <functional>
#include <memory>

namespace ssaver {
class PicShow;
}

namespace ssaver::win32 {

class PicShowWindow : public Window {
public:
    explicit PicShowWindow(HWND parent);
    // Stops a running transition (its worker is joined, no completion) before the pixels go.
    ~PicShowWindow() override;

    PicShow& picShow();
    // The component's completion, raised on this window's thread.
    void setOnComplete(std::function<void()> handler);
    // The colour around and under the pictures (the parent panel's).
    void setColor(COLORREF color);

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    class Canvas;
    std::unique_ptr<Canvas> canvas_;
};

}  // namespace ssaver::win32
