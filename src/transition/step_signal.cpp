#include "transition/step_signal.h"

namespace ssaver {

void StepSignal::markDrawn(int step) {
    {
        std::lock_guard lock(mutex_);
        drawn_ = step;
    }
    wake_.notify_all();
}

void StepSignal::cancel() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    wake_.notify_all();
}

bool StepSignal::cancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

bool StepSignal::waitDrawn(int step) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return cancelled_ || drawn_ >= step; });
    return !cancelled_;
}

bool StepSignal::sleepUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    wake_.wait_until(lock, deadline, [&] { return cancelled_; });
    return !cancelled_;
}

}  // namespace ssaver
