#include "startup/preview_bounce.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace ssaver;

namespace {

struct Position {
    int x, y;
};

std::vector<Position> run(PreviewExtent extent, int frames) {
    PreviewBounce bounce(extent);
    std::vector<Position> path;
    for (int i = 0; i < frames; ++i) {
        path.push_back({bounce.x(), bounce.y()});
        bounce.step();
    }
    return path;
}

struct Checkpoint {
    int frame, x, y;
};

struct BounceCase {
    const char* name;
    PreviewExtent extent;
    std::vector<Checkpoint> checkpoints;
    int minX, maxX, minY, maxY;  // over the whole run
};

}  // namespace

TEST_CASE("preview extent is one more than the window rectangle's size") {
    PreviewExtent e = previewExtentOf(10, 20, 162, 132);
    CHECK(e.width == 153);
    CHECK(e.height == 113);
}

TEST_CASE("preview icon path: start, exact reversal frames and bounds") {
    const BounceCase cases[] = {
        // The display-properties monitor: x 60 -> 120 at frame 60, back to 0 at 180;
        // y 40 -> 80 at frame 40, to 0 at 120, to 80 again at 200.
        {"152x112 host",
         {153, 113},
         {{0, 60, 40}, {40, 100, 80}, {41, 101, 79}, {60, 120, 60}, {61, 119, 59},
          {120, 60, 0}, {121, 59, 1}, {180, 0, 60}, {181, 1, 61}, {200, 20, 80}, {300, 120, 20}},
         0, 120, 0, 80},
        // Odd sizes: integer halves, W - 33 = 68 and H - 33 = 18.
        {"100x50 host",
         {101, 51},
         {{0, 34, 9}, {9, 43, 18}, {10, 44, 17}, {27, 61, 0}, {28, 62, 1}, {34, 68, 7}, {35, 67, 8}},
         0, 68, 0, 18},
        // One pixel of room: both ends are hit every other frame.
        {"33x33 host", {34, 34}, {{0, 1, 1}, {1, 0, 0}, {2, 1, 1}, {3, 0, 0}}, 0, 1, 0, 1},
        // Smaller than the icon: it turns at 0 and at W - 33 < 0 all the same.
        {"20x20 host", {21, 21}, {{0, -6, -6}, {6, 0, 0}, {7, -1, -1}, {18, -12, -12}, {19, -11, -11}}, -12, 0, -12, 0},
    };
    for (const BounceCase& c : cases) {
        CAPTURE(std::string(c.name));
        const std::vector<Position> path = run(c.extent, 1000);
        for (const Checkpoint& p : c.checkpoints) {
            CAPTURE(p.frame);
            CHECK(path[p.frame].x == p.x);
            CHECK(path[p.frame].y == p.y);
        }
        const auto [minX, maxX] = std::minmax_element(path.begin(), path.end(),
                                                      [](Position a, Position b) { return a.x < b.x; });
        const auto [minY, maxY] = std::minmax_element(path.begin(), path.end(),
                                                      [](Position a, Position b) { return a.y < b.y; });
        CHECK(minX->x == c.minX);
        CHECK(maxX->x == c.maxX);
        CHECK(minY->y == c.minY);
        CHECK(maxY->y == c.maxY);
        for (std::size_t i = 1; i < path.size(); ++i) {
            CAPTURE(i);
            REQUIRE(std::abs(path[i].x - path[i - 1].x) == 1);
            REQUIRE(std::abs(path[i].y - path[i - 1].y) == 1);
        }
    }
}

TEST_CASE("a host exactly as wide as the icon sends it off for good") {
    // 0 and W - 33 coincide: the one reversal points it left, and no later
    // position equals either end again.
    const std::vector<Position> path = run({33, 113}, 200);
    CHECK(path[0].x == 0);
    CHECK(path[1].x == -1);
    CHECK(path[199].x == -199);
    CHECK(path[199].y == 79);  // the other axis bounces as usual: 40 -> 80 -> 0 -> 79
}
