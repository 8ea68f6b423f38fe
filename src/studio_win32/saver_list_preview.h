#pragma once
// The screen-saver list's view: a window of the studio's with the small
// monitor of Screen Saver Settings, whose screen shows the show's preview as
// the system's "/p" shows it, drawn by the screen saver's own preview code.
// The drawing runs in the studio's process, on a thread of its own, into a
// child window of this one: the system draws nothing that another process
// paints into a child of ours. Closing the window hides it and stops the
// drawing, as the system stops a preview by hiding its monitor.
#include "win32/preview.h"
#include "win32/window.h"

#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace ssaver::win32 {

class SaverListPreview : public Window {
public:
    static constexpr int kScreenWidth = 152;  // the monitor's screen, in pixels, as the system's
    static constexpr int kScreenHeight = 112;

    // Hidden until shown, owned by `studio`.
    explicit SaverListPreview(HWND studio);
    ~SaverListPreview() override;

    // Shows the window, in front, with the preview of `source` drawn anew.
    void showPreview(const PreviewSource& source, const std::string& title);
    // The monitor's screen, which the preview draws into.
    HWND screen() const;

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    class Screen;
    void stopDrawing();
    void paintMonitor(HDC dc) const;
    void reportFailure();

    std::unique_ptr<Screen> screen_;
    std::thread drawing_;
    std::mutex failureLock_;
    std::string failure_;  // what stopped the drawing, for the GUI thread to show
};

}  // namespace ssaver::win32
