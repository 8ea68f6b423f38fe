#include "transition/effect_table.h"

#include "transition/motion_effects.h"
#include "transition/reveal_effects.h"

namespace ssaver {

const Effect* effectForStyle(int style) {
    if (style <= 0) return nullptr;
    const auto reveals = revealEffects();
    const auto motions = motionEffects();
    const std::size_t count = reveals.size() + motions.size();
    const std::size_t index = static_cast<std::size_t>((style - 1) % kEffectCount) % count;
    return index < reveals.size() ? &reveals[index] : &motions[index - reveals.size()];
}

}  // namespace ssaver
