#pragma once
// The component's numbered effects: styles 1..127 each name one effect; styles
// 128..255 reuse them (style - 127, so 128 is effect 1); style 0 has none (the
// picture appears at once).
#include "transition/effect.h"

namespace ssaver {

constexpr int kEffectCount = 127;

// The effect drawn for `style` 0..255, or null for style 0 (and anything below).
const Effect* effectForStyle(int style);

}  // namespace ssaver
