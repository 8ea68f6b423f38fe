#pragma once
// The component's numbered effects: styles 1..127 each name one effect; styles
// 128..255 reuse them (style - 127, so 128 is effect 1); style 0 has none (the
// picture appears at once).
//
// Before adding or changing a style: every number is taken. The reveal
// effects are styles 1..86 and the motion effects 87..127 (86 + 41 =
// kEffectCount), and a row's position in its table (reveal_effects.cpp,
// motion_effects.cpp) is its style number, so moving a row renumbers every
// style after it. Styles are 8 bits and 128..255 repeat 1..127, so a new
// effect replaces an old one. Every style has a row of digests in
// tests/unit/transition/effect_digests_test.cpp, recorded anew for a style
// that draws differently. kEffectCount bounds the style range everywhere
// (the show maker's --style too); the random choice for a slide's style 0
// keeps its own range, 1..126 (kHighestRandomStyle).
#include "transition/effect.h"
#include "transition/motion_effects.h"
#include "transition/reveal_effects.h"

namespace ssaver {

constexpr int kEffectCount = 127;
static_assert(kRevealEffectCount + kMotionEffectCount == kEffectCount, "every style number names one effect");

// The random choice for a slide's style 0 draws from 1..126, as designed: the
// last effect is never drawn at random.
constexpr int kHighestRandomStyle = 126;

// The effect drawn for `style` 0..255, or null for style 0 (and anything below).
const Effect* effectForStyle(int style);

}  // namespace ssaver
