#include "base/device_pixels.h"

#include <doctest/doctest.h>

using namespace ssaver;

TEST_CASE("designed pixels map to device pixels by DPI/96, rounded as MulDiv rounds") {
    struct Case {
        int designed, dpi, expected;
    };
    const Case cases[] = {
        // 96 DPI keeps every designed figure exactly.
        {25, 96, 25}, {327, 96, 327}, {-11, 96, -11}, {0, 96, 0},
        // 150 %: the caption strip, the dialog's client width and heights, its font.
        {25, 144, 38}, {327, 144, 491}, {286, 144, 429}, {433, 144, 650}, {-11, 144, -17}, {-16, 144, -24},
        // Halves round away from zero on both sides of it.
        {1, 144, 2}, {-1, 144, -2}, {3, 144, 5},
        // 125 % and 200 %.
        {25, 120, 31}, {240, 120, 300}, {25, 192, 50},
        // Below 96 DPI figures shrink.
        {25, 72, 19},
        // A failed DPI query (0) or a nonsense one counts as 96.
        {25, 0, 25}, {-11, -5, -11},
        // No overflow on the way: a large figure at a large DPI.
        {1000000, 480, 5000000},
    };
    for (const Case& c : cases) {
        CAPTURE(c.designed);
        CAPTURE(c.dpi);
        CHECK(toDevicePixels(c.designed, c.dpi) == c.expected);
    }
}

TEST_CASE("a designed box maps each figure on its own, so equal sizes stay equal wherever they stand") {
    // Two 25-pixel-high boxes at different tops: edges mapped separately would
    // give one of them 37 and the other 38 pixels at 144 DPI.
    const DeviceBox upper = toDevicePixels(DeviceBox{80, 6, 155, 25}, 144);
    const DeviceBox lower = toDevicePixels(DeviceBox{245, 7, 75, 25}, 144);
    CHECK(upper.height == lower.height);
    CHECK(upper.left == 120);
    CHECK(upper.top == 9);
    CHECK(upper.width == 233);
    CHECK(upper.height == 38);

    const DeviceBox same = toDevicePixels(DeviceBox{3, 3, 320, 240}, 96);
    CHECK(same.left == 3);
    CHECK(same.top == 3);
    CHECK(same.width == 320);
    CHECK(same.height == 240);
}
