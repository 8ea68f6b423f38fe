/*
 * Stores a timer's enabled flag and interval without counting time or firing, so a test can read
 * back the last values set; it starts disabled.
 */
#pragma once
#include "show/timer.h"

namespace ssaver::testing {

class FakeTimer : public Timer {
public:
    explicit FakeTimer(unsigned interval = 1000) : interval_(interval) {}
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool enabled() const override { return enabled_; }
    void setInterval(unsigned milliseconds) override { interval_ = milliseconds; }
    unsigned interval() const override { return interval_; }

private:
    bool enabled_ = false;
    unsigned interval_;
};

}  // namespace ssaver::testing
