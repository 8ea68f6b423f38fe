#pragma once
// The effects that uncover the new picture in place, each defined by the order in
// which its pixels turn over (wipes, splits, blinds, checkerboards, random blocks
// and dissolves, irises, clock sweeps, spirals, snakes and patterns).
#include <span>

#include "transition/effect.h"

namespace ssaver {

std::span<const Effect> revealEffects();

}  // namespace ssaver
