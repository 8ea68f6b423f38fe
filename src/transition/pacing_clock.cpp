/*
 * Paces steps on the standard steady clock, so a change to the system time cannot stretch or cut a
 * delay.
 */
#include "transition/pacing_clock.h"

#include <chrono>

namespace ssaver {
namespace {

class SteadyClock final : public PacingClock {
public:
    std::int64_t nowMicros() override {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    bool sleepUntil(std::int64_t deadline, StepSignal& signal) override {
        // Converts back from the same epoch nowMicros() counts from, so deadlines must derive from
        // its values.
        return signal.sleepUntil(std::chrono::steady_clock::time_point(std::chrono::microseconds(deadline)));
    }
};

}  // namespace

PacingClock& steadyClock() {
    static SteadyClock clock;  // stateless: shared by every component
    return clock;
}

}  // namespace ssaver
