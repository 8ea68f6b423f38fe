/*
 * Compares the pixel row routines with plain formulas evaluated one pixel or byte at a time. The
 * first two cases go through the rectangle functions on whole frames and also check that pixels
 * outside the rectangle keep their values. The last two call the loops listed by
 * availableBlendRows and availableGatherRows directly, so that each listed loop is held to the
 * same result and not just the one the rectangle functions would use. Results are gathered into
 * one flag per case, which keeps the number of assertions small.
 */
#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "transition/pixel_rows.h"
#include "transition/row_loop_choice.h"
#include "transition/transition_fixtures.h"

using namespace ssaver;
using namespace ssaver::testing;

namespace {

// Rows short and long enough to be streamed past the cache, starting at every
// alignment of a 16-byte vector, with pixels on both sides left alone.
struct RowCase {
    int left, width;
};
// At four bytes a pixel, left edges 0 to 3 begin 0, 4, 8 and 12 bytes into a 16-byte vector when
// the frame row itself is aligned. The furthest right edge is 3 + 1030 = 1033, which leaves pixels
// of the 1040 to be checked beyond it.
const RowCase kRows[] = {{0, 5}, {1, 511}, {0, 512}, {1, 513}, {2, 700}, {3, 1030}};
constexpr int kFrameWidth = 1040, kFrameHeight = 3;

// Weight runs from 0 to 256, not 255, so both ends are exact: 0 returns a and 256 returns b.
// Adding 128 rounds to nearest: a = 0, b = 255, weight = 77 gives 19635 / 256 = 76.7, stored as
// 77. The largest sum, 255 * 256 + 128 = 65408, still shifts down to 255.
std::uint8_t blendByte(unsigned a, unsigned b, unsigned weight) {
    return static_cast<std::uint8_t>((a * (256 - weight) + b * weight + 128) >> 8);
}

// Expects both frames to have the same size. Right and bottom are exclusive, so column r.right and
// row r.bottom count as outside and must be unchanged.
bool untouchedOutside(const Frame& canvas, const Frame& before, const Rect& r) {
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            if (!inside && canvas.row(y)[x] != before.row(y)[x]) return false;
        }
    return true;
}

}  // namespace

TEST_CASE("Pixel rows: blends, copies and fills of any length and alignment") {
    Frame a = patternFrame(kFrameWidth, kFrameHeight, 1);
    Frame b = patternFrame(kFrameWidth, kFrameHeight, 2);
    for (const RowCase& c : kRows) {
        CAPTURE(c.left);
        CAPTURE(c.width);
        // Covers rows 1 and 2 of three, so row 0 shows any write above the rectangle.
        const Rect r{c.left, 1, c.left + c.width, 3};
        for (unsigned weight : {0u, 77u, 256u}) {
            CAPTURE(weight);
            Frame canvas = patternFrame(kFrameWidth, kFrameHeight, 3);
            // Has to be a separate copy taken before the call, or the later comparison would set
            // the canvas against itself.
            const Frame before = canvas;
            blendRect(canvas.view(), a.view(), b.view(), r, weight);
            bool exact = true;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    for (int k = 0; k < 4; ++k)
                        exact = exact && canvas.view().pixel(x, y)[k] ==
                                             blendByte(a.view().pixel(x, y)[k], b.view().pixel(x, y)[k], weight);
            CHECK(exact);
            CHECK(untouchedOutside(canvas, before, r));
        }
        Frame canvas = patternFrame(kFrameWidth, kFrameHeight, 3);
        const Frame before = canvas;
        copyRect(canvas.view(), a.view(), r);
        bool copied = true;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) copied = copied && canvas.row(y)[x] == a.row(y)[x];
        CHECK(copied);
        CHECK(untouchedOutside(canvas, before, r));

        // As wide as the frame, so the row holds a colour for each canvas column up to the
        // rectangle's right edge.
        const std::vector<std::uint32_t> colour(kFrameWidth, 0x00123456);
        Frame filled = before;
        fillRectFromRow(filled.view(), colour.data(), r);
        bool same = true;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) same = same && filled.row(y)[x] == 0x00123456;
        CHECK(same);
        CHECK(untouchedOutside(filled, before, r));
    }
}

TEST_CASE("Pixel rows: scaling to the nearest pixel, shrinking and enlarging, long rows at any alignment") {
    struct Case {
        const char* name;
        int sourceWidth, sourceHeight;
        Rect r;
    };
    const Case cases[] = {
        {"shrinking across", 1000, 3, {1, 0, 601, 3}},
        {"enlarging, rows repeated", 300, 2, {3, 0, 1033, 5}},
        {"same width, fewer rows", 520, 9, {0, 1, 520, 4}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Frame source = patternFrame(c.sourceWidth, c.sourceHeight, 4);
        // Six rows, while the lowest rectangle ends at row 5, so at least one row below is left to
        // be checked.
        Frame canvas(kFrameWidth, 6);
        const Frame before = canvas;
        // Scratch space with one entry for each column of the target rectangle.
        std::vector<int> columns(static_cast<std::size_t>(c.r.width()));
        drawScaled(canvas.view(), c.r, source.view(), columns.data(), 0, canvas.height());
        bool nearest = true;
        for (int y = c.r.top; y < c.r.bottom; ++y)
            for (int x = c.r.left; x < c.r.right; ++x) {
                // Takes the source pixel under the centre of the target pixel, in whole numbers.
                // Shrinking 1000 to 600, targets 0, 1 and 599 read 1000 / 1200 = 0, 3000 / 1200 =
                // 2 and 1199000 / 1200 = 999, so the index stays below the source width.
                const int sx = (2 * (x - c.r.left) + 1) * c.sourceWidth / (2 * c.r.width());
                // The same rule for rows: stretching 2 rows to 5 reads 0, 0, 1, 1, 1, and reducing
                // 9 rows to 3 reads 1, 4, 7.
                const int sy = (2 * (y - c.r.top) + 1) * c.sourceHeight / (2 * c.r.height());
                nearest = nearest && canvas.row(y)[x] == source.row(sy)[sx];
            }
        CHECK(nearest);
        CHECK(untouchedOutside(canvas, before, c.r));
    }
}

TEST_CASE("Pixel rows: every blend loop gives the formula's bytes, for every pair of bytes and weight") {
    const auto loops = availableBlendRows();
    // Every pair of bytes (a, b) once, four pairs to a pixel, plus a pixel over.
    constexpr std::size_t kPixels = 65536 / 4 + 1;
    std::vector<std::uint32_t> a(kPixels + 8), b(kPixels + 8), out(kPixels + 8);
    // The index itself encodes the pair: i = 0x1234 gives a = 0x12 and b = 0x34. The extra pixel
    // covers i = 65536 to 65539, where the casts wrap and a is 0 again.
    for (std::size_t i = 0; i < 4 * kPixels; ++i) {
        reinterpret_cast<std::uint8_t*>(a.data())[i] = static_cast<std::uint8_t>(i >> 8);
        reinterpret_cast<std::uint8_t*>(b.data())[i] = static_cast<std::uint8_t>(i);
    }
    for (const auto& loop : loops) {
        CAPTURE(std::string(loop.name()));
        bool exact = true;
        // Both loops stop at the first wrong byte, which leaves the failing state in place and
        // saves the rest of some 16.8 million comparisons.
        for (unsigned weight = 0; weight <= 256 && exact; ++weight) {
            loop.row(out.data(), a.data(), b.data(), kPixels, weight);
            for (std::size_t i = 0; i < 4 * kPixels && exact; ++i)
                exact = reinterpret_cast<const std::uint8_t*>(out.data())[i] ==
                        blendByte(reinterpret_cast<const std::uint8_t*>(a.data())[i],
                                  reinterpret_cast<const std::uint8_t*>(b.data())[i], weight);
        }
        CHECK(exact);
        // Short rows and every start within a vector: the loop writes its pixels only.
        for (std::size_t start = 0; start < 8; ++start)
            for (std::size_t count = 0; count <= 19; ++count) {
                // Refilled for each start and count, so that correct pixels left by the previous
                // call cannot hide a missing write.
                std::fill(out.begin(), out.end(), 0xA5A5A5A5u);
                // A count of 0 must write nothing, and counts up to 19 reach vector bodies and
                // leftovers of several lengths.
                loop.row(out.data() + start, a.data() + start, b.data() + start, count, 93);
                bool right = true;
                for (std::size_t i = 0; i < out.size(); ++i) {
                    const bool inside = i >= start && i < start + count;
                    if (!inside) right = right && out[i] == 0xA5A5A5A5u;
                    // The test of inside in the loop condition skips the byte comparison for
                    // pixels that only need to keep the filler.
                    for (int k = 0; inside && k < 4; ++k)
                        right = right && reinterpret_cast<const std::uint8_t*>(&out[i])[k] ==
                                             blendByte(reinterpret_cast<const std::uint8_t*>(&a[i])[k],
                                                       reinterpret_cast<const std::uint8_t*>(&b[i])[k], 93);
                }
                CHECK_MESSAGE(right, "start ", start, " count ", count);
            }
    }
}

TEST_CASE("Pixel rows: every gather loop gives the nearest source pixels at every scale, up to the row's ends") {
    const auto loops = availableGatherRows();
    // Widths around the vector loop's windows of 16 and 32 pixels, and scales from
    // enlarging through every window size to shrinking past the widest window.
    const int sourceWidths[] = {7, 31, 32, 33, 47, 1000};
    for (const auto& loop : loops) {
        CAPTURE(std::string(loop.name()));
        for (int sourceWidth : sourceWidths) {
            CAPTURE(sourceWidth);
            // Exactly one row, so a sanitizer sees any read past either end.
            std::vector<std::uint32_t> source(static_cast<std::size_t>(sourceWidth));
            // Gives each source pixel its own value, so a neighbour picked by mistake is noticed.
            // The largest, 66051 * 1000, neither overflows 32 bits nor reaches the filler
            // 0xA5A5A5A5.
            for (int x = 0; x < sourceWidth; ++x) source[x] = 0x00010203u * static_cast<std::uint32_t>(x + 1);
            const int outWidths[] = {1, 7, 8, 9, 17, sourceWidth / 5 + 1, sourceWidth / 4 + 3, sourceWidth / 3,
                                     sourceWidth / 2, sourceWidth / 2 + 1, sourceWidth - 1, sourceWidth,
                                     2 * sourceWidth + 3, 1030};
            for (int outWidth : outWidths) {
                if (outWidth < 1) continue;
                CAPTURE(outWidth);
                std::vector<int> columns(static_cast<std::size_t>(outWidth));
                // The same centre rule as in the scaling test. For 7 source pixels and 2 outputs
                // it gives 7 / 4 = 1 and 21 / 4 = 5. The indices never decrease and stay below
                // sourceWidth, which keeps correct reads inside the exactly sized source.
                for (int i = 0; i < outWidth; ++i) columns[i] = (2 * i + 1) * sourceWidth / (2 * outWidth);
                // A pixel over on each side shows a loop writing past its row.
                std::vector<std::uint32_t> out(static_cast<std::size_t>(outWidth) + 2, 0xA5A5A5A5u);
                // Writes from the second element on, so out[0] and the last element remain as
                // guards; output i is therefore found at out[i + 1].
                loop.row(out.data() + 1, source.data(), sourceWidth, columns.data(), columns.size());
                bool right = out.front() == 0xA5A5A5A5u && out.back() == 0xA5A5A5A5u;
                for (int i = 0; i < outWidth; ++i) right = right && out[i + 1] == source[columns[i]];
                CHECK(right);
            }
        }
    }
}
