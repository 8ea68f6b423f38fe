#pragma once
// Makes an effect's per-transition data (its reveal map, its random orders) on a
// thread of its own, ahead of the transition, so that the first step does not
// wait for it. The show asks for it when a slide's style is known and collects
// it when the transition starts, after the picture has been loaded meanwhile.
//
// For the GUI thread only; the thread it starts touches nothing but its own data.
#include <cstdint>
#include <thread>

#include "transition/effect.h"

namespace ssaver {

class EffectPreparer {
public:
    EffectPreparer() = default;
    // Waits for a preparation still running.
    ~EffectPreparer();
    EffectPreparer(const EffectPreparer&) = delete;
    EffectPreparer& operator=(const EffectPreparer&) = delete;

    // Starts preparing `effect` for an area of width x height with this seed and
    // colour (0x00BBGGRR); one still running is waited for and dropped first. An
    // effect that needs no preparation, an empty area or a system without a
    // thread to give leaves nothing prepared.
    void start(const Effect* effect, int width, int height, std::uint32_t seed, std::uint32_t colorRef);

    // When what was started last is exactly this, waits for it and moves it into
    // `scratch`, and returns true. Otherwise drops it and returns false.
    bool take(const Effect* effect, int width, int height, std::uint32_t seed, std::uint32_t colorRef,
              EffectScratch& scratch);

private:
    void wait();

    std::thread thread_;
    EffectScratch scratch_;
    const Effect* effect_ = nullptr;
    std::uint32_t colorRef_ = 0;
    bool failed_ = false;  // set by the thread when preparing raised
};

}  // namespace ssaver
