#include "imaging/resample.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/error.h"
#include "imaging/resample_axis.h"
#include "imaging/resample_rows.h"

using namespace ssaver;

namespace {

struct Tap {
    int index;
    double weight;
};

// ---- Fixtures ----

Bitmap noise(int w, int h, unsigned seed) {
    Bitmap b(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x) b.row(y)[x] = std::uint8_t(rng());
    return b;
}

Bitmap uniform(int w, int h, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    Bitmap bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bmp.row(y)[3 * x] = b;
            bmp.row(y)[3 * x + 1] = g;
            bmp.row(y)[3 * x + 2] = r;
        }
    return bmp;
}

// A target inside a larger buffer: rows farther apart than the picture needs
// and a guard band after it, all preset to a value the rescale never writes there.
struct GuardedTarget {
    static constexpr std::uint8_t kGuard = 0xA5;
    int width, height;
    std::ptrdiff_t stride;
    std::vector<std::uint8_t> bytes;

    GuardedTarget(int w, int h)
        : width(w), height(h), stride(bitmapStride(w) + 8),
          bytes(std::size_t(stride) * h + 64, kGuard) {}
    BitmapView view() { return {bytes.data(), width, height, stride}; }

    Bitmap picture() const {
        Bitmap b(width, height);
        for (int y = 0; y < height; ++y)
            std::copy_n(bytes.data() + y * stride, 3 * width, b.row(y));
        return b;
    }
    bool guardsIntact() const {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const std::ptrdiff_t inRow = std::ptrdiff_t(i) % stride;
            const bool sample = std::ptrdiff_t(i) < stride * height && inRow < 3 * width;
            if (!sample && bytes[i] != kGuard) return false;
        }
        return true;
    }
};

int countDifferences(const Bitmap& a, const Bitmap& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < 3 * a.width(); ++x) n += a.row(y)[x] != b.row(y)[x];
    return n;
}

}  // namespace

TEST_CASE("B-spline kernel values") {
    CHECK(bsplineKernel(0.0) == doctest::Approx(2.0 / 3.0));
    CHECK(bsplineKernel(1.0) == doctest::Approx(1.0 / 6.0));
    CHECK(bsplineKernel(-1.5) == doctest::Approx(1.0 / 48.0));
    CHECK(bsplineKernel(0.5) == doctest::Approx(23.0 / 48.0));
    CHECK(bsplineKernel(2.0) == 0.0);
    CHECK(bsplineKernel(-7.0) == 0.0);
}

TEST_CASE("resample axis contributors") {
    // Contributors of target i; checks that only zero-weight padding follows them.
    auto contributorsOf = [](const ResampleAxis& axis, int i) {
        std::vector<Tap> taps;
        const int n = axis.contributors(i);
        for (int t = 0; t < axis.taps; ++t) {
            const std::size_t at = std::size_t(i) * axis.taps + t;
            if (t < n) {
                taps.push_back({axis.index[at], axis.weight[at]});
            } else {
                CHECK(axis.weight[at] == 0.0);
            }
        }
        return taps;
    };
    SUBCASE("enlarging 3 to 5 mirrors at the left edge and drops zero weights") {
        // scale 2, target 1 has centre 0.5: j = -2..3, where -2 and 3 weigh k(2.5) = 0.
        const ResampleAxis axis = makeResampleAxis(3, 5);
        REQUIRE(axis.targets == 5);
        const std::vector<Tap> taps = contributorsOf(axis, 1);
        REQUIRE(taps.size() == 4);
        const int expectIndex[] = {1, 0, 1, 2};
        const double expectWeight[] = {1.0 / 48, 23.0 / 48, 23.0 / 48, 1.0 / 48};
        for (int t = 0; t < 4; ++t) {
            CHECK(taps[t].index == expectIndex[t]);
            CHECK(taps[t].weight == doctest::Approx(expectWeight[t]));
        }
    }
    SUBCASE("a target of 1 from a longer source is the plain mean") {
        const ResampleAxis axis = makeResampleAxis(4, 1);
        REQUIRE(axis.targets == 1);
        REQUIRE(axis.taps == 4);
        CHECK(axis.index == std::vector<int>{0, 1, 2, 3});
        CHECK(axis.weight == std::vector<double>(4, 0.25));
    }
    SUBCASE("indices stay inside tiny and shrunk sources, and the weights add up to about one") {
        const int sizes[][2] = {{1, 1}, {1, 7}, {2, 2}, {2, 9}, {3, 2}, {1000, 2}, {1000, 3}, {5, 4}, {7, 19}};
        for (const auto& s : sizes) {
            CAPTURE(s[0]);
            CAPTURE(s[1]);
            const ResampleAxis axis = makeResampleAxis(s[0], s[1]);
            REQUIRE(axis.targets == s[1]);
            REQUIRE(axis.index.size() == std::size_t(s[1]) * axis.taps);
            REQUIRE(axis.weight.size() == axis.index.size());
            for (int i = 0; i < s[1]; ++i) {
                const std::vector<Tap> taps = contributorsOf(axis, i);
                REQUIRE_FALSE(taps.empty());
                double total = 0;
                for (const Tap& tap : taps) {
                    CHECK(tap.index >= 0);
                    CHECK(tap.index < s[0]);
                    CHECK(tap.weight > 0.0);
                    total += tap.weight;
                }
                // B-spline weights add up to about one, whatever the mirroring did.
                CHECK(total == doctest::Approx(1.0).epsilon(1e-2));
            }
        }
    }
    SUBCASE("worked by hand: a shrink and an enlargement, each reaching past both edges") {
        // Weights as numerator / denominator, target by target, in the order of
        // the unmirrored source position j.
        struct Worked {
            const char* name;
            int source, target;
            double denominator;
            std::vector<std::vector<Tap>> taps;  // Tap::weight holds the numerator
        };
        const Worked cases[] = {
            // Scale (2-1)/(5-1) = 1/4, so the support widens to 2/scale = 8 and
            // j weighs k((c-j)/4)/4. Over 1536 the distances 0..7 weigh
            // 4*384*k(d/4): k(0) = 2/3 -> 256, k(1/4) = 235/384 -> 235,
            // k(1/2) = 23/48 -> 184, k(3/4) = 121/384 -> 121, k(1) = 1/6 -> 64,
            // k(5/4) = 9/128 -> 27, k(3/2) = 1/48 -> 8, k(7/4) = 1/384 -> 1;
            // distance 8 is k(2) = 0 and drops out. Target 0 (c = 0) takes
            // j = -7..7: j < 0 mirrors to -j, and 5, 6, 7 lie outside 0..4 even
            // then and clamp to 4; j = 5..7 mirror to 9-j. Target 1 (c = 4) takes
            // j = -3..11: 5..9 mirror to 9-j, and 10, 11 give -1, -2, clamped to 0.
            {"5 to 2", 5, 2, 1536,
             {{{4, 1}, {4, 8}, {4, 27}, {4, 64}, {3, 121}, {2, 184}, {1, 235}, {0, 256},
               {1, 235}, {2, 184}, {3, 121}, {4, 64}, {4, 27}, {3, 8}, {2, 1}},
              {{3, 1}, {2, 8}, {1, 27}, {0, 64}, {1, 121}, {2, 184}, {3, 235}, {4, 256},
               {4, 235}, {3, 184}, {2, 121}, {1, 64}, {0, 27}, {0, 8}, {0, 1}}}},
            // Scale (3-1)/(4-1) = 2/3: support 3, centres 0, 1.5 and 3, weight
            // k((c-j)*2/3)*2/3. Over 243: distance 0 -> 2/3*2/3 = 108,
            // 1 -> k(2/3)*2/3 = 10/27*2/3 = 60, 2 -> k(4/3)*2/3 = 4/81*2/3 = 8,
            // 0.5 -> k(1/3)*2/3 = 31/54*2/3 = 93, 1.5 -> k(1)*2/3 = 27,
            // 2.5 -> k(5/3)*2/3 = 1/162*2/3 = 1. j = -1, -2 mirror to 1, 2 and
            // j = 4, 5 to 7-j = 3, 2. The sums are 244, 242 and 244: not one,
            // and not renormalised.
            {"4 to 3", 4, 3, 243,
             {{{2, 8}, {1, 60}, {0, 108}, {1, 60}, {2, 8}},
              {{1, 1}, {0, 27}, {1, 93}, {2, 93}, {3, 27}, {3, 1}},
              {{1, 8}, {2, 60}, {3, 108}, {3, 60}, {2, 8}}}},
            // Scale (7-1)/(3-1) = 3: centres i/3, weight k(c-j). Over 162:
            // k(0) = 108, k(1) = 27, k(1/3) = 31/54 -> 93, k(2/3) = 10/27 -> 60,
            // k(4/3) = 4/81 -> 8, k(5/3) = 1/162 -> 1; k(2) = 0 drops out.
            // j = -1 mirrors to 1 and j = 3 to 5-j = 2.
            {"3 to 7", 3, 7, 162,
             {{{1, 27}, {0, 108}, {1, 27}},
              {{1, 8}, {0, 93}, {1, 60}, {2, 1}},
              {{1, 1}, {0, 60}, {1, 93}, {2, 8}},
              {{0, 27}, {1, 108}, {2, 27}},
              {{0, 8}, {1, 93}, {2, 60}, {2, 1}},
              {{0, 1}, {1, 60}, {2, 93}, {2, 8}},
              {{1, 27}, {2, 108}, {2, 27}}}},
        };
        for (const Worked& w : cases) {
            CAPTURE(std::string(w.name));
            const ResampleAxis axis = makeResampleAxis(w.source, w.target);
            REQUIRE(axis.targets == w.target);
            for (int i = 0; i < w.target; ++i) {
                CAPTURE(i);
                const std::vector<Tap> taps = contributorsOf(axis, i);
                const std::vector<Tap>& expected = w.taps[std::size_t(i)];
                REQUIRE(taps.size() == expected.size());
                for (std::size_t t = 0; t < taps.size(); ++t) {
                    CAPTURE(t);
                    CHECK(taps[t].index == expected[t].index);
                    CHECK(taps[t].weight == doctest::Approx(expected[t].weight / w.denominator).epsilon(1e-12));
                }
            }
        }
    }
}

TEST_CASE("rescales worked by hand from the weights above, in every flavour") {
    // Each output sample is the sum of source samples times the per-index totals
    // of the weights above, rounded to nearest.
    struct Case {
        const char* name;
        Bitmap source;
        Bitmap expected;
    };
    // A picture of the given pixels (B, G, R), `width` across.
    auto pixels = [](int width, int height, const std::vector<std::uint8_t>& bgr) {
        Bitmap b(width, height);
        REQUIRE(bgr.size() == std::size_t(3 * width * height));
        for (int y = 0; y < height; ++y) std::copy_n(bgr.data() + 3 * width * y, 3 * width, b.row(y));
        return b;
    };
    // A grey picture, one value per pixel.
    auto grey = [&](int width, int height, const std::vector<std::uint8_t>& values) {
        std::vector<std::uint8_t> bgr;
        for (std::uint8_t v : values) bgr.insert(bgr.end(), 3, v);
        return pixels(width, height, bgr);
    };
    Case cases[] = {  // not const: a Bitmap's view is taken from a mutable one
        // 5 to 2 across; per-index totals over 1536: 256, 470, 369, 250, 191 and
        // 100, 212, 313, 420, 491.
        //   B 10 20 30 40 50: 42580/1536 = 27.72 -> 28, 55980/1536 = 36.45 -> 36
        //   G 200 0 0 0 0:    51200/1536 = 33.33 -> 33, 20000/1536 = 13.02 -> 13
        //   R 0 0 0 0 255:    48705/1536 = 31.71 -> 32, 125205/1536 = 81.51 -> 82
        {"5 to 2 across",
         pixels(5, 1, {10, 200, 0, 20, 0, 0, 30, 0, 0, 40, 0, 0, 50, 0, 255}),
         pixels(2, 1, {28, 33, 32, 36, 13, 82})},
        // 4 to 3 down; totals over 243: 108, 120, 16, 0 / 27, 94, 93, 28 / 0, 8, 68, 168.
        //   B 10 200 30 90: 25560/243 = 105.19 -> 105, 24380/243 = 100.33 -> 100, 18760/243 = 77.20 -> 77
        //   G 255 0 0 0:    27540/243 = 113.33 -> 113, 6885/243 = 28.33 -> 28, 0
        //   R 0 0 0 255:    0, 7140/243 = 29.38 -> 29, 42840/243 = 176.30 -> 176
        {"4 to 3 down",
         pixels(1, 4, {10, 255, 0, 200, 0, 0, 30, 0, 0, 90, 0, 255}),
         pixels(1, 3, {105, 113, 0, 100, 28, 29, 77, 0, 176})},
        // The weights are not renormalised: a uniform 243 comes out 244, 242, 244,
        // and a uniform 255 clamps to 255 where the sum passes it (255*244/243 = 256.05;
        // 255*242/243 = 253.95 -> 254).
        {"4 to 3 across, uniform 243 and 255",
         pixels(4, 1, {243, 255, 243, 243, 255, 243, 243, 255, 243, 243, 255, 243}),
         pixels(3, 1, {244, 255, 244, 242, 254, 242, 244, 255, 244})},
        // 3 to 7 across; totals over 162: 108, 54, 0 / 93, 68, 1 / 60, 94, 8 /
        // 27, 108, 27 / 8, 93, 61 / 1, 60, 101 / 0, 27, 135.
        //   B 0 90 250:  30.00, 39.32, 64.57, 101.67, 145.80, 189.20, 223.33
        //   G 200 0 0:   133.33, 114.81, 74.07, 33.33, 9.88, 1.23, 0
        //   R 7 7 243:   7, 8.46, 18.65, 46.33, 95.86, 154.14, 203.67
        {"3 to 7 across",
         pixels(3, 1, {0, 200, 7, 90, 0, 7, 250, 0, 243}),
         pixels(7, 1, {30, 133, 7, 39, 115, 8, 65, 74, 19, 102, 33, 46, 146, 10, 96, 189, 1, 154, 223, 0, 204})},
        // Both passes: 5 to 2 across the rows 10 20 30 40 50 / 200 0 0 0 0 / 0 0 0 0 250
        // gives the work rows 28 36 / 33 13 / 31 80 (rounded to bytes), then 3 to 7
        // down each column. Without the rounding between the passes the top
        // right pixel would be 29 (108*36.45 + 54*13.02 = 28.64*162) instead of
        // (108*36 + 54*13)/162 = 28.33 -> 28.
        {"5x3 to 2x7",
         grey(5, 3, {10, 20, 30, 40, 50, 200, 0, 0, 0, 0, 0, 0, 0, 0, 250}),
         grey(2, 7, {30, 28, 30, 27, 31, 25, 32, 28, 32, 39, 32, 55, 31, 69})},
    };
    for (Case& c : cases) {
        CAPTURE(std::string(c.name));
        for (const ResampleRowLoops* loops : availableRowLoops()) {
            CAPTURE(std::string(loops->name()));
            Bitmap out(c.expected.width(), c.expected.height());
            resampleBSplineWith(*loops, c.source.view(), out.view());
            CHECK(out == c.expected);
        }
        Bitmap out(c.expected.width(), c.expected.height());
        resampleBSpline(c.source.view(), out.view());
        CHECK(out == c.expected);
    }
}

TEST_CASE("every flavour of the row loops gives the plain loops' bytes and writes only its target") {
    struct Case {
        int sw, sh, dw, dh;
    };
    const Case cases[] = {
        {1, 1, 1, 1},     {1, 1, 5, 3},      {2, 1, 7, 2},      {2, 2, 1, 1},
        {1, 9, 4, 17},    {9, 1, 17, 4},     {1, 13, 1, 5},     {13, 1, 5, 1},
        {37, 23, 101, 67}, {64, 48, 64, 48}, {31, 17, 1, 1},    {1000, 5, 3, 2},
        {5, 1000, 2, 3},  {301, 203, 7, 5},  {3, 3, 2, 2},      {123, 77, 45, 160},
        {160, 45, 77, 123}, {640, 480, 213, 161}, {96, 54, 288, 162}, {17, 11, 6, 29},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        CAPTURE(c.sw);
        CAPTURE(c.sh);
        CAPTURE(c.dw);
        CAPTURE(c.dh);
        Bitmap src = noise(c.sw, c.sh, seed++);
        GuardedTarget plain(c.dw, c.dh);
        resampleBSplineWith(kPlainRowLoops, src.view(), plain.view());
        CHECK(plain.guardsIntact());
        const Bitmap expected = plain.picture();
        for (const ResampleRowLoops* loops : availableRowLoops()) {
            CAPTURE(std::string(loops->name()));
            GuardedTarget target(c.dw, c.dh);
            resampleBSplineWith(*loops, src.view(), target.view());
            CHECK(countDifferences(target.picture(), expected) == 0);
            CHECK(target.guardsIntact());
        }
        Bitmap dst(c.dw, c.dh);
        resampleBSpline(src.view(), dst.view());
        CHECK(dst == expected);
    }
}

TEST_CASE("resample rounds halves to even in both passes") {
    // Two samples shrunk to one are their mean, so odd sums end exactly on .5.
    struct Case {
        std::uint8_t a, b, expect;
    };
    const Case cases[] = {{1, 2, 2}, {2, 3, 2}, {3, 4, 4}, {0, 1, 0}, {254, 255, 254}, {9, 9, 9}};
    for (const Case& c : cases) {
        CAPTURE(int(c.a));
        CAPTURE(int(c.b));
        for (const ResampleRowLoops* loops : availableRowLoops()) {
            CAPTURE(std::string(loops->name()));
            Bitmap across = uniform(2, 1, c.a, c.a, c.a), down = uniform(1, 2, c.a, c.a, c.a);
            for (int ch = 0; ch < 3; ++ch) {
                across.row(0)[3 + ch] = c.b;
                down.row(1)[ch] = c.b;
            }
            Bitmap out1(1, 1), out2(1, 1);
            resampleBSplineWith(*loops, across.view(), out1.view());
            resampleBSplineWith(*loops, down.view(), out2.view());
            CHECK(out1 == uniform(1, 1, c.expect, c.expect, c.expect));
            CHECK(out2 == uniform(1, 1, c.expect, c.expect, c.expect));
        }
    }
}

TEST_CASE("resample keeps a uniform colour uniform") {
    const int sizes[][4] = {{1, 1, 9, 7}, {50, 40, 7, 3}, {7, 3, 50, 40}, {1000, 2, 3, 5}, {2, 2, 640, 2}};
    for (const auto& s : sizes) {
        CAPTURE(s[0]);
        CAPTURE(s[2]);
        Bitmap src = uniform(s[0], s[1], 0, 128, 255);
        Bitmap dst(s[2], s[3]);
        resampleBSpline(src.view(), dst.view());
        CHECK(dst == uniform(s[2], s[3], 0, 128, 255));
    }
}

TEST_CASE("resample of an empty source fails, into an empty target does nothing") {
    Bitmap target(4, 4);
    for (const auto& size : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, 3}}) {
        const BitmapView source{target.data(), size.first, size.second, 12};
        CHECK_THROWS_WITH_AS(resampleBSpline(source, target.view()), "Source bitmap too small",
                             AppError);
    }
    Bitmap source = noise(3, 3, 7);
    const BitmapView emptyTarget{target.data(), 0, 4, 12};
    CHECK_NOTHROW(resampleBSpline(source.view(), emptyTarget));
    CHECK(target == Bitmap(4, 4));
}
