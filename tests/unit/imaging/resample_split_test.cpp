#include <doctest/doctest.h>

#include <cstdint>

#include "base/helper_thread.h"
#include "imaging/resample.h"
#include "imaging/resample_rows.h"

using namespace ssaver;

namespace {

Bitmap noisePicture(int width, int height) {
    Bitmap b(width, height);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x) {
            state = state * 1664525u + 1013904223u;
            b.row(y)[x] = static_cast<std::uint8_t>(state >> 24);
        }
    return b;
}

}  // namespace

TEST_CASE("Resampler: the caller's split into two halves gives the bytes of one thread") {
    struct Case {
        const char* name;
        int sourceWidth, sourceHeight, targetWidth, targetHeight;
    };
    // Large enough to be split; an odd number of target rows puts the split off centre.
    const Case cases[] = {
        {"shrinking", 640, 480, 301, 227},
        {"enlarging", 160, 120, 500, 375},
        {"one target row per half", 400, 300, 320, 2},
    };
    HelperThread helper;
    helper.start();
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Bitmap source = noisePicture(c.sourceWidth, c.sourceHeight);
        for (const ResampleRowLoops* loops : availableRowLoops()) {
            CAPTURE(std::string(loops->name()));
            Bitmap alone(c.targetWidth, c.targetHeight);
            Bitmap split(c.targetWidth, c.targetHeight);
            resampleBSplineWith(*loops, source.view(), alone.view());
            resampleBSplineWith(*loops, source.view(), split.view(), &helper);
            CHECK(split == alone);
        }
    }
}
