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

// The reference below must round every operation to double, as the resampler
// does; the 32-bit x87 unit would otherwise keep extended precision.
#if defined(__i386__) && defined(__GNUC__)
#pragma GCC target("sse2", "fpmath=sse")
#endif

using namespace ssaver;

namespace {

// ---- The reference: the rescale written out as plainly as possible. ----

double refKernel(double t) {
    t = std::fabs(t);
    if (t < 1.0) return t * t * t / 2.0 - t * t + 2.0 / 3.0;
    if (t < 2.0) return (2.0 - t) * (2.0 - t) * (2.0 - t) / 6.0;
    return 0.0;
}

struct Tap {
    int index;
    double weight;
};

// Contributors of target i along an axis of n source and m target samples.
std::vector<Tap> refTaps(int i, int n, int m) {
    std::vector<Tap> taps;
    if (m == 1 && n > 1) {  // scale 0: the plain mean
        for (int j = 0; j < n; ++j) taps.push_back({j, 1.0 / n});
        return taps;
    }
    const double scale = n == 1 ? double(m) / n : double(m - 1) / (n - 1);
    const double width = scale < 1.0 ? 2.0 / scale : 2.0;
    const double c = i / scale;
    for (long long j = (long long)std::floor(c - width); j <= (long long)std::ceil(c + width); ++j) {
        double w = scale < 1.0 ? refKernel((c - j) * scale) * scale : refKernel(c - j);
        if (w == 0.0) continue;
        long long k = j < 0 ? -j : j >= n ? 2LL * n - 1 - j : j;
        if (k < 0) k = 0;
        if (k > n - 1) k = n - 1;
        taps.push_back({int(k), w});
    }
    return taps;
}

std::uint8_t refSample(double sum) {
    double r = std::nearbyint(sum);
    return std::uint8_t(r < 0 ? 0 : r > 255 ? 255 : r);
}

Bitmap referenceResample(const Bitmap& src, int dw, int dh) {
    const int sw = src.width(), sh = src.height();
    Bitmap work(dw, sh), dst(dw, dh);
    for (int x = 0; x < dw; ++x) {
        const std::vector<Tap> taps = refTaps(x, sw, dw);
        for (int y = 0; y < sh; ++y)
            for (int c = 0; c < 3; ++c) {
                double sum = 0.0;
                for (const Tap& t : taps) sum += t.weight * src.row(y)[3 * t.index + c];
                work.row(y)[3 * x + c] = refSample(sum);
            }
    }
    for (int y = 0; y < dh; ++y) {
        const std::vector<Tap> taps = refTaps(y, sh, dh);
        for (int x = 0; x < 3 * dw; ++x) {
            double sum = 0.0;
            for (const Tap& t : taps) sum += t.weight * work.row(t.index)[x];
            dst.row(y)[x] = refSample(sum);
        }
    }
    return dst;
}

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
    SUBCASE("contributors match the reference, indices stay inside tiny and shrunk sources") {
        const int sizes[][2] = {{1, 1}, {1, 7}, {2, 2}, {2, 9}, {3, 2}, {1000, 2}, {1000, 3}, {5, 4}, {7, 19}};
        for (const auto& s : sizes) {
            CAPTURE(s[0]);
            CAPTURE(s[1]);
            const ResampleAxis axis = makeResampleAxis(s[0], s[1]);
            REQUIRE(axis.targets == s[1]);
            REQUIRE(axis.index.size() == std::size_t(s[1]) * axis.taps);
            REQUIRE(axis.weight.size() == axis.index.size());
            for (int i = 0; i < s[1]; ++i) {
                const std::vector<Tap> taps = contributorsOf(axis, i), expected = refTaps(i, s[0], s[1]);
                REQUIRE(taps.size() == expected.size());
                double total = 0;
                for (std::size_t t = 0; t < taps.size(); ++t) {
                    CHECK(taps[t].index == expected[t].index);
                    CHECK(taps[t].weight == expected[t].weight);
                    CHECK(taps[t].index >= 0);
                    CHECK(taps[t].index < s[0]);
                    total += taps[t].weight;
                }
                // B-spline weights add up to about one, whatever the mirroring did.
                CHECK(total == doctest::Approx(1.0).epsilon(1e-2));
            }
        }
    }
}

TEST_CASE("resample is byte-identical to the reference in every flavour") {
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
        const Bitmap expected = referenceResample(src, c.dw, c.dh);
        for (const ResampleRowLoops* loops : availableRowLoops()) {
            CAPTURE(std::string(loops->name));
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
            CAPTURE(std::string(loops->name));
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
