#pragma once
// One slide of a show being edited: the picture it is made from and the
// values its descriptor will hold.
#include "authoring/show_maker.h"

#include <string>

namespace ssaver {

struct Slide {
    std::string picture;  // the file it is made from: the author's picture, or a slide file of a data folder
    SlideValues values;
    bool operator==(const Slide&) const = default;
};

// The values a selection of slides is edited by, each as a whole number
// (the two switches as 0 or 1).
enum class SlideField { DisplaySeconds, TransitionStyle, TransitionDelay, StartsMusic, LoopMusic };

int slideFieldValue(const Slide& slide, SlideField field);
// A slide that no longer starts the music no longer loops it either.
void setSlideField(Slide& slide, SlideField field, int value);

}  // namespace ssaver
