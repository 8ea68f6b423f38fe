#include <doctest/doctest.h>

#include <string>

#include "transition/effect_preparer.h"
#include "transition/effect_table.h"
#include "transition/transition_fixtures.h"

using namespace ssaver;
using namespace ssaver::testing;

namespace {

constexpr int kWidth = 64, kHeight = 40;
constexpr std::uint32_t kColor = 0x00204080;

// The canvas halfway through the effect, drawn from `scratch`.
Frame halfway(const Effect& effect, EffectScratch& scratch) {
    Frame from = patternFrame(kWidth, kHeight, 1);
    Frame to = patternFrame(kWidth, kHeight, 2);
    Frame canvas = from;
    effect.draw(EffectFrame::whole(canvas.view(), from.view(), to.view(), 52, 0, scratch));
    return canvas;
}

}  // namespace

TEST_CASE("Effect preparer: what it made ahead draws as what the transition makes on the spot") {
    // A reveal map, random cells, a random order of bars, a colour of its own,
    // and an effect that needs nothing made (none is handed over). Each made in
    // fresh memory, and all made in turn by one preparer into the memory the
    // one before handed back, where nothing of an earlier effect may show.
    for (const bool inTurn : {false, true}) {
        CAPTURE(inTurn);
        EffectPreparer shared;
        EffectScratch sharedAhead;
        for (int style : {16, 33, 40, 105, 120, 16, 42}) {
            const Effect& effect = *effectForStyle(style);
            CAPTURE(effect.name);
            EffectPreparer own;
            EffectScratch ownAhead;
            EffectPreparer& preparer = inTurn ? shared : own;
            EffectScratch& ahead = inTurn ? sharedAhead : ownAhead;
            preparer.start(&effect, kWidth, kHeight, 7, kColor);
            const bool taken = preparer.take(&effect, kWidth, kHeight, 7, kColor, ahead);
            EffectScratch onTheSpot;
            onTheSpot.reset(kWidth, kHeight, 7, kColor);
            if (effect.prepare) effect.prepare(onTheSpot);
            CHECK(taken == (effect.prepare != nullptr));
            if (taken) CHECK(halfway(effect, ahead) == halfway(effect, onTheSpot));
        }
    }
}

TEST_CASE("Effect preparer: anything but what was started is not handed over") {
    const Effect& effect = *effectForStyle(42);  // random: the seed matters
    struct Case {
        const char* name;
        const Effect* effect;
        int width, height;
        std::uint32_t seed, color;
    };
    const Case cases[] = {
        {"another effect", effectForStyle(1), kWidth, kHeight, 7, kColor},
        {"another width", &effect, kWidth - 1, kHeight, 7, kColor},
        {"another height", &effect, kWidth, kHeight + 1, 7, kColor},
        {"another seed", &effect, kWidth, kHeight, 8, kColor},
        {"another colour", &effect, kWidth, kHeight, 7, kColor + 1},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        EffectPreparer preparer;
        preparer.start(&effect, kWidth, kHeight, 7, kColor);
        EffectScratch scratch;
        CHECK_FALSE(preparer.take(c.effect, c.width, c.height, c.seed, c.color, scratch));
        // Dropped for good: not handed over to a second asking either.
        CHECK_FALSE(preparer.take(&effect, kWidth, kHeight, 7, kColor, scratch));
    }
}
