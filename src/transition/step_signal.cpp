#include "transition/step_signal.h"

#include <thread>

namespace ssaver {

namespace {
// A timed wait ends up to a timer tick after its deadline (about 1.3 ms on
// average under Wine, a millisecond or two on Windows with the period raised),
// and a transition's 25 steps would add that up: 33 ms on 250. So the wait ends
// this much early and the rest is spent yielding, which costs at most this
// much processor time a step.
constexpr auto kYieldMargin = std::chrono::microseconds(2000);
}  // namespace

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
    if (wake_.wait_until(lock, deadline - kYieldMargin, [&] { return cancelled_; })) return false;
    while (!cancelled_ && std::chrono::steady_clock::now() < deadline) {
        lock.unlock();
        std::this_thread::yield();
        lock.lock();
    }
    return !cancelled_;
}

}  // namespace ssaver
