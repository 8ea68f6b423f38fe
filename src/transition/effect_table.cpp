/*
 * Finds the effect for a style number in the two tables.
 */
#include "transition/effect_table.h"

namespace ssaver {

const Effect* effectForStyle(int style) {
    if (style <= 0) return nullptr;
    // Style 128 gives 127 % 127 = 0, the first effect again.
    const int index = (style - 1) % kEffectCount;
    return index < kRevealEffectCount ? &revealEffects()[static_cast<std::size_t>(index)]
                                      : &motionEffects()[static_cast<std::size_t>(index - kRevealEffectCount)];
}

}  // namespace ssaver
