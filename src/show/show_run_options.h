#pragma once
// How one run of the show plays, chosen by whoever starts it. The screen
// saver plays with the defaults; a show played for its author (the studio)
// writes nothing and may start at any slide.
#include <cstdint>

namespace ssaver {

struct ShowRunOptions {
    // Nothing is written: pictures are converted and fitted in memory at every
    // pass, as from a folder that refuses writes, and F12 ends the show as any
    // key does, with no launch request left behind.
    bool neverWrites = false;
    // The slide that comes in first; after the last one the show wraps around
    // to slide 1 as ever. A number below 1 means slide 1; one past the last
    // slide wraps around at once.
    std::int32_t firstSlide = 1;
};

}  // namespace ssaver
