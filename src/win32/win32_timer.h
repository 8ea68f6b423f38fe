#pragma once
// A timer on a window of ours: WM_TIMER with its id calls the tick handler on the
// GUI thread. Like the framework's timer it has an enabled flag and an interval;
// an interval of 0 never fires.
#include "show/timer.h"

#include <windows.h>

#include <functional>

namespace ssaver::win32 {

class Win32Timer : public Timer {
public:
    Win32Timer(HWND window, UINT_PTR id, unsigned interval, std::function<void()> onTick);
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

    HWND window_;
    UINT_PTR id_;
    unsigned interval_;
    bool enabled_ = false;
    std::function<void()> onTick_;
};

}  // namespace ssaver::win32
