#pragma once
// The line between a transition's pacing worker and the GUI thread: the GUI
// thread reports each step it has drawn, or abandons the transition, and either
// wakes the worker from its waits.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ssaver {

class StepSignal {
public:
    // GUI thread: step `step` is on the canvas.
    void markDrawn(int step);
    // Any thread: the transition is abandoned; every wait returns false from now on.
    void cancel();
    bool cancelled() const;

    // Worker: waits until step `step` has been drawn; false when cancelled first.
    bool waitDrawn(int step);
    // Worker: sleeps until `deadline`; false when cancelled first.
    bool sleepUntil(std::chrono::steady_clock::time_point deadline);

private:
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    int drawn_ = -1;
    bool cancelled_ = false;
};

}  // namespace ssaver
