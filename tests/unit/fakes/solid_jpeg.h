#pragma once
// A small JPEG of one shade, for tests that need a real JPEG file in a data
// folder.
#include "fakes/test_jpeg.h"

#include <algorithm>

namespace ssaver::testing {

// `components` 3 gives a colour JPEG (every channel `shade`), 1 a greyscale one.
inline std::string solidJpeg(int width, int height, std::uint8_t shade, int components = 3) {
    TestJpegSettings settings;
    settings.width = width;
    settings.height = height;
    settings.input = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    return testJpeg(settings, [&](int, JSAMPLE* row) {
        std::fill(row, row + static_cast<std::size_t>(width) * static_cast<std::size_t>(components), shade);
    });
}

}  // namespace ssaver::testing
