#pragma once
// Wall-clock limits of the Windows-side tests, stretched on a slower processor.
// Header-only, so that the Win32 layer's tests, which link no harness, stretch
// theirs by the same rule.
#include <cstdlib>

namespace e2e {

// A limit on wall-clock time, in ms: `ms` as given, times SSAVER_TIME_LIMIT_SCALE
// where set. An emulated processor runs every process several times slower, and
// there only the limits stretch, both how soon something must happen and how
// long a case waits for it; what the cases check stays the same. A limit that
// stands for an interval of the program itself (a timer, a pause) must not be
// stretched past that interval: the program's clock does not slow down.
inline double timeLimitMs(double ms) {
    static const double scale = [] {
        const char* text = std::getenv("SSAVER_TIME_LIMIT_SCALE");
        const double value = text ? std::atof(text) : 1.0;
        return value >= 1.0 ? value : 1.0;
    }();
    return ms * scale;
}

}  // namespace e2e
