#pragma once
// The effects that move, scale or blend whole pictures: pushes, covers and
// uncovers, fades, zooms and stretches, squeezes, mosaic, flips, doors and combs.
#include <span>

#include "transition/effect.h"

namespace ssaver {

// Styles 87.. in the order of the table (effect_table.h).
constexpr int kMotionEffectCount = 41;
std::span<const Effect> motionEffects();

}  // namespace ssaver
