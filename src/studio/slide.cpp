/*
 * Reads and sets one value of a slide as a whole number, so that different fields can be edited
 * through the same call, with switches carried as 0 or 1.
 */
#include "studio/slide.h"

namespace ssaver {

int slideFieldValue(const Slide& slide, SlideField field) {
    const SlideValues& values = slide.values;
    switch (field) {
    case SlideField::DisplaySeconds: return values.displaySeconds;
    case SlideField::TransitionStyle: return values.style;
    case SlideField::TransitionDelay: return values.delay;
    case SlideField::StartsMusic: return values.startsMusic ? 1 : 0;
    case SlideField::LoopMusic: return values.loopMusic ? 1 : 0;
    }
    // Only a number outside the enumeration gets here.
    return 0;
}

void setSlideField(Slide& slide, SlideField field, int value) {
    SlideValues& values = slide.values;
    switch (field) {
    case SlideField::DisplaySeconds: values.displaySeconds = value; break;
    case SlideField::TransitionStyle: values.style = value; break;
    case SlideField::TransitionDelay: values.delay = value; break;
    case SlideField::StartsMusic:
        // Any number other than 0 switches it on. Setting 0 on a slide that starts and loops
        // clears both, and a later 1 brings back the start but not the loop.
        values.startsMusic = value != 0;
        // Only the slide that starts the music can loop it.
        values.loopMusic = values.loopMusic && values.startsMusic;
        break;
    case SlideField::LoopMusic: values.loopMusic = value != 0; break;
    }
}

}  // namespace ssaver
