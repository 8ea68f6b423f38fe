#pragma once
// A window timer as the show uses it: switched on and off, with an interval in
// milliseconds; its ticks call the handler the owner gave it, on the GUI thread.
// The show's logic holds timers through this interface so it runs with fakes.
namespace ssaver {

class Timer {
public:
    virtual ~Timer() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool enabled() const = 0;
    // 0 means the timer never fires.
    virtual void setInterval(unsigned milliseconds) = 0;
    virtual unsigned interval() const = 0;
};

}  // namespace ssaver
