/*
 * Keeps a window timer in step with its enabled flag and interval, restarting it whenever either
 * really changes.
 */
#include "win32/win32_timer.h"

namespace ssaver::win32 {

Win32Timer::Win32Timer(const Window& owner, UINT_PTR id, unsigned interval, std::function<void()> onTick)
    : owner_(owner), id_(id), interval_(interval), onTick_(std::move(onTick)) {}

Win32Timer::~Win32Timer() { KillTimer(owner_.hwnd(), id_); }

void Win32Timer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    update();
}

void Win32Timer::setInterval(unsigned milliseconds) {
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    update();
}

void Win32Timer::update() {
    KillTimer(owner_.hwnd(), id_);
    if (enabled_ && interval_ != 0) SetTimer(owner_.hwnd(), id_, interval_, nullptr);
}

void Win32Timer::tick() {
    // A WM_TIMER already queued when the timer was switched off still arrives, and the flag drops
    // it.
    if (enabled_ && onTick_) onTick_();
}

}  // namespace ssaver::win32
