#pragma once
// The effects that uncover the new picture in place, each defined by the order in
// which its pixels turn over (wipes, splits, blinds, checkerboards, random blocks
// and dissolves, irises, clock sweeps, spirals, snakes and patterns).
#include <span>

#include "transition/effect.h"

namespace ssaver {

// Styles 1.. in the order of the table (effect_table.h).
constexpr int kRevealEffectCount = 86;
std::span<const Effect> revealEffects();

}  // namespace ssaver
