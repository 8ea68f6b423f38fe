#pragma once
// The time source that paces transition steps; tests put a fake one in its place.
#include <cstdint>

#include "transition/step_signal.h"

namespace ssaver {

class PacingClock {
public:
    virtual ~PacingClock() = default;
    // Microseconds since an arbitrary fixed point; never decreases.
    virtual std::int64_t nowMicros() = 0;
    // Returns when nowMicros() has reached `deadline` (at once when it has), or
    // early with false when `signal` is cancelled.
    virtual bool sleepUntil(std::int64_t deadline, StepSignal& signal) = 0;
};

// The machine's steady clock.
PacingClock& steadyClock();

}  // namespace ssaver
