/*
 * Checks how a picture at rest is drawn, centred over a centred background on a plain colour. One
 * table of sizes drives the loop, and each row draws into its own frame and is compared with the
 * image expectedImage builds from the same bitmaps.
 */
#include <doctest/doctest.h>

#include <algorithm>
#include <string>

#include "transition/centred_layout.h"
#include "transition/transition_fixtures.h"

using namespace ssaver;
using namespace ssaver::testing;

TEST_CASE("the resting image writes every pixel once, with what shows there") {
    // Area 41x29; the background and the picture smaller, larger or of the same
    // size on each axis, odd differences centring with truncation, and empties.
    struct Case {
        const char* name;
        int bgWidth, bgHeight, width, height;
    };
    // The 60x44 picture leaves 41 - 60 = -19 and 29 - 44 = -15, which truncate to offsets of -9
    // and -7; rounding down would give -10 and -8.
    const Case cases[] = {
        {"picture fills the area", 30, 20, 41, 29},
        {"picture overhangs on both axes", 0, 0, 60, 44},
        {"picture inside the background, both inside the area", 31, 21, 20, 10},
        {"background inside the picture", 10, 8, 25, 19},
        {"wide short picture over a tall narrow background", 9, 29, 41, 7},
        {"tall narrow picture over a wide short background", 41, 6, 5, 29},
        {"picture overhangs one axis, background the other", 50, 3, 8, 35},
        {"background covers the area", 41, 29, 12, 9},
        {"no background", 0, 0, 13, 11},
        {"no picture", 16, 14, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // Only the width decides whether there is a bitmap; a width of 0 gives an empty one.
        const Bitmap background = c.bgWidth ? patternPicture(c.bgWidth, c.bgHeight, 2) : Bitmap();
        const Bitmap picture = c.width ? patternPicture(c.width, c.height, 5) : Bitmap();
        Frame out(41, 29);
        std::fill_n(out.data(), 41 * 29, 0xDEADBEEFu);  // a pixel left unwritten shows
        drawResting(out.view(), 0x00336699, frameOf(background), frameOf(picture));
        CHECK(samePixels(out.view(), expectedImage(41, 29, 0x00336699, background, picture)));
    }
}
