// The vector flavours sum in single precision and take again in double the
// samples that land within the error bound of a half. These tests craft sums
// that land there, on both passes, and hold every flavour to the plain loops;
// with the flavour's limit lifted they show bytes that single precision alone
// gets wrong, so the double sums are known to run and to matter.
#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "imaging/resample_axis.h"
#include "imaging/resample_rows.h"

using namespace ssaver;

namespace {

// The double sum of target i over per-source-index values, as defined.
double definedSum(const ResampleAxis& axis, int i, const std::vector<int>& values) {
    double sum = 0.0;
    for (int t = 0; t < axis.taps; ++t) {
        const std::size_t at = std::size_t(i) * axis.taps + t;
        sum += axis.weight[at] * values[std::size_t(axis.index[at])];
    }
    return sum;
}

double distanceFromHalf(double sum) { return std::fabs(sum - (std::floor(sum) + 0.5)); }

enum class Fill { kNearHalf, kRandom, kZero, kFull };

// Values for the source indices of target i (the others keep theirs) that
// put its defined sum within the axis's error bound of a half, where a
// single-precision sum may round either way and only the double one decides.
// Weights with a small denominator (5 to 2: 1536ths) give sums exactly on a
// half in real numbers, which double then misses by an ulp or two either way,
// or hits. Some targets cannot get there (3 to 7: target 0 sums 54ths); their
// values are left random and it returns false.
bool craftNearHalf(const ResampleAxis& axis, int i, std::mt19937& rng, std::vector<int>& values) {
    const double bound = 0.5 - axis.singleLimit;
    for (int attempt = 0; attempt < 200000; ++attempt) {
        for (int t = 0; t < axis.taps; ++t) values[std::size_t(axis.index[std::size_t(i) * axis.taps + t])] = int(rng() % 256);
        if (distanceFromHalf(definedSum(axis, i, values)) < bound) return true;
    }
    return false;
}

// One channel of `count` source indices, filled as the case says; with
// kNearHalf crafted for target `i` where it can be (counted in `crafted`).
std::vector<int> channel(const ResampleAxis& axis, int count, Fill fill, int i, std::mt19937& rng, int& crafted) {
    std::vector<int> values(std::size_t(count), fill == Fill::kFull ? 255 : 0);
    if (fill == Fill::kRandom || fill == Fill::kNearHalf) {
        for (int& v : values) v = int(rng() % 256);
    }
    if (fill == Fill::kNearHalf && craftNearHalf(axis, i, rng, values)) ++crafted;
    return values;
}

struct Case {
    const char* name;
    int source, target;  // along the axis filtered
    int breadth;         // samples per row for the pass down, rows for the pass across
    Fill fill;
};

// Sizes on one axis, and the other dimension chosen not to fill whole vectors
// (4, 8 or 16 rows across; 16, 32 or 64 samples down).
const Case kCases[] = {
    {"5 to 2, sums on a half in real numbers", 5, 2, 111, Fill::kNearHalf},
    {"3 to 7, sums on a half in real numbers", 3, 7, 37, Fill::kNearHalf},
    {"2 to 1, the mean: sums exactly on a half", 2, 1, 65, Fill::kNearHalf},
    {"23 to 11, sums within the bound of a half", 23, 11, 97, Fill::kNearHalf},
    {"401 to 193, several blocks of target pixels", 401, 193, 21, Fill::kNearHalf},
    {"8 to 1, one target pixel: sums exactly on a half", 8, 1, 3, Fill::kNearHalf},
    {"1 to 5, one source pixel", 1, 5, 19, Fill::kRandom},
    {"1 to 1", 1, 1, 1, Fill::kRandom},
    {"4 to 3, sums past 255 saturate", 4, 3, 45, Fill::kFull},
    {"4 to 3, zero", 4, 3, 45, Fill::kZero},
    {"129 to 67, noise", 129, 67, 17, Fill::kRandom},
};

using Rows = std::vector<std::vector<std::uint8_t>>;

// c.source rows of c.breadth samples and their slack, for the pass down;
// column s is filled for target row s % c.target.
Rows rowsToFilterDown(const ResampleAxis& axis, const Case& c, std::mt19937& rng, int& crafted) {
    Rows rows(std::size_t(c.source), std::vector<std::uint8_t>(std::size_t(c.breadth + kWorkRowSlack), 0x5A));
    for (int s = 0; s < c.breadth; ++s) {
        const std::vector<int> column = channel(axis, c.source, c.fill, s % c.target, rng, crafted);
        for (int r = 0; r < c.source; ++r) rows[std::size_t(r)][std::size_t(s)] = std::uint8_t(column[std::size_t(r)]);
    }
    return rows;
}

// c.breadth rows of c.source pixels, for the pass across; channel k of row r
// is filled for target pixel (3r + k) % c.target.
Rows rowsToFilterAcross(const ResampleAxis& axis, const Case& c, std::mt19937& rng, int& crafted) {
    Rows rows(std::size_t(c.breadth), std::vector<std::uint8_t>(3 * std::size_t(c.source)));
    for (int r = 0; r < c.breadth; ++r) {
        for (int k = 0; k < 3; ++k) {
            const std::vector<int> values = channel(axis, c.source, c.fill, (3 * r + k) % c.target, rng, crafted);
            for (int x = 0; x < c.source; ++x) rows[std::size_t(r)][std::size_t(3 * x + k)] = std::uint8_t(values[std::size_t(x)]);
        }
    }
    return rows;
}

// Target row i filtered down by `loops` from `rows`, each of `breadth` samples
// and kWorkRowSlack more; the 64 bytes after the row show whether it wrote past.
std::vector<std::uint8_t> filteredDown(const ResampleRowLoops& loops, const ResampleAxis& axis, const Rows& rows,
                                       int i, int breadth) {
    std::vector<const std::uint8_t*> contributors;
    for (int t = 0; t < axis.taps; ++t) contributors.push_back(rows[std::size_t(axis.index[std::size_t(i) * axis.taps + t])].data());
    std::vector<std::uint8_t> out(std::size_t(breadth) + 64, 0xA5);
    loops.filterDown(contributors.data(), axis, i, axis.contributors(i), breadth, out.data());
    return out;
}

// Every one of `rows` (pixels of the axis's source) filtered across by
// `loops` in its groups of rows; past the last row, the last repeats into
// rows of its own, which are dropped.
Rows filteredAcross(const ResampleRowLoops& loops, const ResampleAxis& axis, const Rows& rows) {
    const int group = loops.acrossRows, count = int(rows.size());
    const std::size_t bytes = 3 * std::size_t(axis.targets);
    const AcrossBlocks blocks = makeAcrossBlocks(axis, group);
    std::vector<float> scratch(blocks.scratchFloats);
    const int padded = (count + group - 1) / group * group;
    Rows out(std::size_t(padded), std::vector<std::uint8_t>(bytes + kWorkRowSlack));
    for (int first = 0; first < padded; first += group) {
        const std::uint8_t* sources[kMaxAcrossRows];
        std::uint8_t* targets[kMaxAcrossRows];
        for (int r = 0; r < group; ++r) {
            sources[r] = rows[std::size_t(std::min(first + r, count - 1))].data();
            targets[r] = out[std::size_t(first + r)].data();
        }
        loops.filterAcross(sources, axis, blocks, scratch.data(), targets);
    }
    out.resize(std::size_t(count));
    for (auto& row : out) row.resize(bytes);
    return out;
}

// The axis with its limit lifted past any distance from an integer: the
// flavours then keep every single-precision sum, as they would without the
// double fallback.
ResampleAxis withoutFallback(ResampleAxis axis) {
    axis.singleLimit = 1.0f;
    return axis;
}

// The vector flavours this processor runs.
std::vector<const ResampleRowLoops*> vectorFlavours() {
    std::vector<const ResampleRowLoops*> flavours = availableRowLoops();
    std::erase_if(flavours, [](const ResampleRowLoops* loops) { return loops->set == InstructionSet::kPlain; });
    return flavours;
}

}  // namespace

TEST_CASE("the pass down of every flavour gives the plain loops' bytes where sums lie near a half") {
    for (const Case& c : kCases) {
        CAPTURE(std::string(c.name));
        const ResampleAxis axis = makeResampleAxis(c.source, c.target);
        std::mt19937 rng(7);
        int crafted = 0;
        const Rows rows = rowsToFilterDown(axis, c, rng, crafted);
        if (c.fill == Fill::kNearHalf) CHECK(crafted * 2 >= c.breadth);
        int saturated = 0;
        for (int i = 0; i < c.target; ++i) {
            CAPTURE(i);
            const std::vector<std::uint8_t> plain = filteredDown(kPlainRowLoops, axis, rows, i, c.breadth);
            const std::vector<std::uint8_t> expected(plain.begin(), plain.begin() + c.breadth);
            for (const ResampleRowLoops* loops : availableRowLoops()) {
                CAPTURE(std::string(loops->name()));
                const std::vector<std::uint8_t> out = filteredDown(*loops, axis, rows, i, c.breadth);
                CHECK(std::vector<std::uint8_t>(out.begin(), out.begin() + c.breadth) == expected);
                CHECK(std::vector<std::uint8_t>(out.begin() + c.breadth, out.end()) == std::vector<std::uint8_t>(64, 0xA5));
            }
            // The fixtures reach both ends: a sum past 255 (244/243 of it) and 0.
            if (c.fill == Fill::kFull && definedSum(axis, i, std::vector<int>(std::size_t(c.source), 255)) > 255.5) {
                ++saturated;
                CHECK(expected == std::vector<std::uint8_t>(std::size_t(c.breadth), 255));
            }
            if (c.fill == Fill::kZero) CHECK(expected == std::vector<std::uint8_t>(std::size_t(c.breadth), 0));
        }
        if (c.fill == Fill::kFull) CHECK(saturated > 0);
    }
}

TEST_CASE("the pass across of every flavour gives the plain loops' bytes where sums lie near a half") {
    for (const Case& c : kCases) {
        CAPTURE(std::string(c.name));
        const ResampleAxis axis = makeResampleAxis(c.source, c.target);
        std::mt19937 rng(11);
        int crafted = 0;
        const Rows rows = rowsToFilterAcross(axis, c, rng, crafted);
        if (c.fill == Fill::kNearHalf) CHECK(crafted * 2 >= 3 * c.breadth);
        const Rows expected = filteredAcross(kPlainRowLoops, axis, rows);
        for (const ResampleRowLoops* loops : availableRowLoops()) {
            CAPTURE(std::string(loops->name()));
            const Rows out = filteredAcross(*loops, axis, rows);
            for (int r = 0; r < c.breadth; ++r) {
                CAPTURE(r);
                CHECK(out[std::size_t(r)] == expected[std::size_t(r)]);
            }
        }
    }
}

TEST_CASE("where a single-precision sum rounds the other way, every flavour gives the double sum's byte") {
    // Sums crafted near a half, on fresh samples until the flavour with its
    // limit lifted (keeping every single-precision sum) gives a byte other
    // than the plain loops': the fallback is needed there, and the flavour as
    // it is must give the plain byte.
    const Case cases[] = {
        {"5 to 2", 5, 2, 197, Fill::kNearHalf},
        {"23 to 11", 23, 11, 97, Fill::kNearHalf},
    };
    for (const ResampleRowLoops* loops : vectorFlavours()) {
        CAPTURE(std::string(loops->name()));
        for (const Case& c : cases) {
            CAPTURE(std::string(c.name));
            const ResampleAxis axis = makeResampleAxis(c.source, c.target);
            const ResampleAxis lifted = withoutFallback(axis);
            int neededDown = 0, neededAcross = 0;
            for (unsigned seed = 1; seed <= 20 && (neededDown == 0 || neededAcross == 0); ++seed) {
                std::mt19937 rng(seed);
                int crafted = 0;
                const Rows down = rowsToFilterDown(axis, c, rng, crafted);
                for (int i = 0; i < c.target; ++i) {
                    const std::vector<std::uint8_t> plain = filteredDown(kPlainRowLoops, axis, down, i, c.breadth);
                    CHECK(filteredDown(*loops, axis, down, i, c.breadth) == plain);
                    const std::vector<std::uint8_t> single = filteredDown(*loops, lifted, down, i, c.breadth);
                    for (std::size_t k = 0; k < plain.size(); ++k) neededDown += single[k] != plain[k];
                }
                const Rows across = rowsToFilterAcross(axis, c, rng, crafted);
                const Rows plain = filteredAcross(kPlainRowLoops, axis, across);
                CHECK(filteredAcross(*loops, axis, across) == plain);
                const Rows single = filteredAcross(*loops, lifted, across);
                for (std::size_t r = 0; r < plain.size(); ++r)
                    for (std::size_t k = 0; k < plain[r].size(); ++k) neededAcross += single[r][k] != plain[r][k];
            }
            CHECK(neededDown > 0);
            CHECK(neededAcross > 0);
        }
    }
}

TEST_CASE("a single-precision sum stays inside the bound that the limit leaves") {
    // The flavours' sums in two orders, with and without fused multiply-adds,
    // against the defined double sum, on random samples and on the largest.
    struct Size {
        int source, target;
        bool photo;  // a slide's size, where settling in double must stay rare
    };
    const Size sizes[] = {{5, 2, false},      {23, 11, false},    {4000, 1920, true}, {3000, 1080, true},
                          {1280, 3840, true}, {1000, 1, false},   {2, 9, false}};
    std::mt19937 rng(3);
    for (const Size& size : sizes) {
        CAPTURE(size.source);
        CAPTURE(size.target);
        const ResampleAxis axis = makeResampleAxis(size.source, size.target);
        CHECK(axis.singleLimit > 0.0f);
        CHECK(axis.singleLimit < 0.5f);
        const double bound = 0.5 - double(axis.singleLimit);
        double worst = 0.0;
        std::vector<int> values(std::size_t(size.source));
        for (int trial = 0; trial < 200; ++trial) {
            for (int& v : values) v = trial == 0 ? 255 : int(rng() % 256);
            for (int i = 0; i < axis.targets; i += 1 + axis.targets / 50) {
                const double defined = definedSum(axis, i, values);
                float forward = 0.0f, backward = 0.0f, fused = 0.0f;
                for (int t = 0; t < axis.taps; ++t) {
                    const std::size_t at = std::size_t(i) * axis.taps + t, back = std::size_t(i) * axis.taps + (axis.taps - 1 - t);
                    forward += axis.weightSingle[at] * float(values[std::size_t(axis.index[at])]);
                    backward += axis.weightSingle[back] * float(values[std::size_t(axis.index[back])]);
                    fused = std::fma(axis.weightSingle[at], float(values[std::size_t(axis.index[at])]), fused);
                }
                for (float sum : {forward, backward, fused}) worst = std::max(worst, std::fabs(double(sum) - defined));
            }
        }
        CHECK(worst < bound);
        // Well under one sample in a thousand lands within the bound of a half.
        if (size.photo) CHECK(bound < 5e-4);
    }
    SUBCASE("so many taps that nothing is left to the fast sums") {
        CHECK(singleSumLimit(makeResampleAxis(40000, 1)) == 0.0f);
    }
}

TEST_CASE("an axis of more taps than single precision can settle is summed in double by every flavour") {
    // From 16,778 taps on, the limit is 0 and every sample is summed again.
    // Half the samples a, half a + 1: a mean on a half, which the long
    // single-precision sums miss by enough to round the other way.
    struct Long {
        int source, target;
    };
    const Long axes[] = {{16778, 1}, {20000, 3}};
    const int breadth = 70;  // samples down, more than a step of any flavour; rows across
    for (const Long& a : axes) {
        CAPTURE(a.source);
        CAPTURE(a.target);
        const ResampleAxis axis = makeResampleAxis(a.source, a.target);
        REQUIRE(axis.taps >= 16778);
        CHECK(axis.singleLimit == 0.0f);
        const auto sample = [](int along, int other) {
            return std::uint8_t((other * 37) % 255 + ((along ^ (along >> 3) ^ other) & 1));
        };
        Rows down(std::size_t(a.source), std::vector<std::uint8_t>(std::size_t(breadth + kWorkRowSlack)));
        Rows across(std::size_t(breadth), std::vector<std::uint8_t>(3 * std::size_t(a.source)));
        for (int j = 0; j < a.source; ++j)
            for (int s = 0; s < breadth; ++s) {
                down[std::size_t(j)][std::size_t(s)] = sample(j, s);
                for (int k = 0; k < 3; ++k) across[std::size_t(s)][std::size_t(3 * j + k)] = sample(j, 3 * s + k);
            }
        const Rows plainAcross = filteredAcross(kPlainRowLoops, axis, across);
        for (const ResampleRowLoops* loops : vectorFlavours()) {
            CAPTURE(std::string(loops->name()));
            int needed = 0;
            for (int i = 0; i < a.target; ++i) {
                CAPTURE(i);
                const std::vector<std::uint8_t> plain = filteredDown(kPlainRowLoops, axis, down, i, breadth);
                CHECK(filteredDown(*loops, axis, down, i, breadth) == plain);
                const std::vector<std::uint8_t> single = filteredDown(*loops, withoutFallback(axis), down, i, breadth);
                for (std::size_t k = 0; k < plain.size(); ++k) needed += single[k] != plain[k];
            }
            CHECK(filteredAcross(*loops, axis, across) == plainAcross);
            const Rows single = filteredAcross(*loops, withoutFallback(axis), across);
            for (std::size_t r = 0; r < single.size(); ++r)
                for (std::size_t k = 0; k < single[r].size(); ++k) needed += single[r][k] != plainAcross[r][k];
            CHECK(needed > 0);
        }
    }
}
