// The rescale's work divided up, between two threads or as the source rows
// arrive, gives the bytes of doing it all at once.
#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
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
        CAPTURE(std::string(c.name));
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

TEST_CASE("Resampler: source rows handed over in pieces, as a decoder makes them, give the whole picture's bytes") {
    struct Case {
        const char* name;
        int sourceWidth, sourceHeight, targetWidth, targetHeight;
    };
    // Source heights that are no multiple of any flavour's rows filtered
    // together leave a last group part-filled.
    const Case cases[] = {
        {"shrinking", 97, 83, 31, 23},
        {"enlarging", 13, 11, 40, 37},
        {"shrinking across, enlarging down", 60, 9, 17, 29},
        {"one target row", 20, 45, 7, 1},
        {"one source row", 20, 1, 9, 5},
    };
    // One row at a time, pieces that straddle every group, the decoder's
    // strips, and all at once.
    const int pieces[] = {1, 3, 16, 1000};
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Bitmap source = noisePicture(c.sourceWidth, c.sourceHeight);
        for (const ResampleRowLoops* loops : availableRowLoops()) {
            CAPTURE(std::string(loops->name()));
            Bitmap whole(c.targetWidth, c.targetHeight);
            resampleBSplineWith(*loops, source.view(), whole.view());
            for (const int piece : pieces) {
                CAPTURE(piece);
                Bitmap streamed(c.targetWidth, c.targetHeight);
                RowResampler resampler(*loops, c.sourceWidth, c.sourceHeight, streamed.view());
                // Each piece lives only for its call, as a decoder's strip buffer does.
                for (int y = 0; y < c.sourceHeight; y += piece) {
                    const int count = std::min(piece, c.sourceHeight - y);
                    std::vector<std::vector<std::uint8_t>> copies;
                    std::vector<const std::uint8_t*> rows;
                    for (int i = 0; i < count; ++i)
                        copies.emplace_back(source.row(y + i), source.row(y + i) + 3 * c.sourceWidth);
                    for (auto& copy : copies) rows.push_back(copy.data());
                    resampler.takeRows(rows.data(), count);
                }
                resampler.finish();
                CHECK(streamed == whole);
            }
        }
    }
}

TEST_CASE("Resampler: a source handed over row by row must have pixels") {
    Bitmap target(4, 4);
    for (const auto& size : {std::pair{0, 5}, std::pair{5, 0}}) {
        CHECK_THROWS_WITH_AS(RowResampler(size.first, size.second, target.view()), "Source bitmap too small",
                             AppError);
    }
}
