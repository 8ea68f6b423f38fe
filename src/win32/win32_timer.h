#pragma once
// A timer on a window of ours: WM_TIMER with its id calls the tick handler on the
// GUI thread. Like the framework's timer it has an enabled flag and an interval;
// an interval of 0 never fires.
#include "show/timer.h"
#include "win32/window.h"

#include <windows.h>

#include <functional>

namespace ssaver::win32 {

class Win32Timer : public Timer {
public:
    // The owner's window handle is taken at each change, so a timer may be made
    // before its window is created; it stays off until then.
    Win32Timer(const Window& owner, UINT_PTR id, unsigned interval, std::function<void()> onTick);
    ~Win32Timer() override;
    Win32Timer(const Win32Timer&) = delete;
    Win32Timer& operator=(const Win32Timer&) = delete;

    void setEnabled(bool enabled) override;
    bool enabled() const override { return enabled_; }
    void setInterval(unsigned milliseconds) override;
    unsigned interval() const override { return interval_; }

    UINT_PTR id() const { return id_; }
    // Called by the window for WM_TIMER with this id.
    void tick();

private:
    void update();

    const Window& owner_;
    UINT_PTR id_;
    unsigned interval_;
    bool enabled_ = false;
    std::function<void()> onTick_;
};

}  // namespace ssaver::win32
