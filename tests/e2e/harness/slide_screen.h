#pragma once
// Helpers for watching slides on the screen: pictures made by the test and
// written with the show's own imaging code, a clock, reading single pixels fast,
// and a trace of the colours one point of the screen goes through.
#include "harness/harness.h"
#include "imaging/bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// Milliseconds on a steady clock.
double nowMs();

// One pixel of the screen as 0x00RRGGBB, read without a whole screenshot.
std::uint32_t screenPixel(int x, int y);

// A picture of one colour (0x00RRGGBB).
ssaver::Bitmap solidPicture(int width, int height, std::uint32_t rgb);
// A picture with detail in both directions, so a rescale changes every byte.
ssaver::Bitmap gradientPicture(int width, int height);
// The picture as a baseline JPEG file's bytes.
std::string jpegBytes(const ssaver::Bitmap& picture, int quality = 90);


// The last-write time of a file (0 when it cannot be read).
std::uint64_t fileWriteTime(const std::string& path);

// The distinct colours one screen point shows, in order, each with the time it
// was first seen.
struct ColourChange {
    std::uint32_t rgb;
    double atMs;
};
// Polls (x, y) until `changes` colours were seen or `timeoutMs` passed.
std::vector<ColourChange> traceColours(int x, int y, std::size_t changes, int timeoutMs);

// Pixels of `area` in the screenshot that equal `rgb`.
int countColour(const Screenshot& shot, std::uint32_t rgb, RECT area);

}  // namespace e2e
