#pragma once
// Helpers for watching slides on the screen: pictures made by the test and
// written with the show's own imaging code, a clock, reading single pixels fast,
// and a trace of the colours one point of the screen goes through.
#include "harness/harness.h"
#include "imaging/bitmap.h"

#include <cstdint>
#include <functional>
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

// When a colour came to a screen point, as far as sampling can tell: after
// `notYetMs` (the start of the last read that did not show it) and by `seenMs`
// (the end of the first read that did). A span between two arrivals is at most
// `later.seenMs - earlier.notYetMs` and at least `later.notYetMs - earlier.seenMs`.
// A lower bound is checked against the first, an upper bound against the second,
// so that a late sample can never fail a check that the show met.
struct Arrival {
    double notYetMs = 0;
    double seenMs = 0;      // 0: not seen in time
    double seenFromMs = 0;  // the start of the read that saw it: the colour after it was not there yet
    bool seen() const { return seenMs > 0; }
};
// The longest and the shortest time that can have passed from `earlier` to `later`.
inline double longestBetween(const Arrival& earlier, const Arrival& later) { return later.seenMs - earlier.notYetMs; }
inline double shortestBetween(const Arrival& earlier, const Arrival& later) { return later.notYetMs - earlier.seenMs; }
// Polls (x, y) until `matches` holds for its colour or `timeoutMs` passed.
// `absentAtMs` is a moment when the colour was known not to be there yet (say
// the seenFromMs of the colour before it); it stands as `notYetMs` when the
// first read already shows the colour.
Arrival waitForArrival(int x, int y, const std::function<bool(std::uint32_t)>& matches, double absentAtMs,
                       int timeoutMs);

// The distinct colours one screen point shows, in order, each with the time it
// was first seen.
struct ColourChange {
    std::uint32_t rgb;
    double atMs;
};
// Polls (x, y) until `changes` colours were seen or `timeoutMs` (as stretched by
// timeLimitMs) passed.
std::vector<ColourChange> traceColours(int x, int y, std::size_t changes, int timeoutMs);

// What a show did while it should have stood still on `rgb` at (x, y): from
// the moment (x, y) shows it (within a few seconds: a dismissed box is painted
// over first) for `forMs`, stretched, since on a slower processor a wrong
// transition or slide would come later. The colours (x, y) went through from
// then on (none when `rgb` never came), whether an error box of the process
// was up at any moment, and whether the process still ran at the end.
struct StillWatch {
    std::vector<std::uint32_t> colours;
    bool errorBoxSeen = false;
    bool running = false;
};
StillWatch watchStill(const RunningSaver& run, int x, int y, std::uint32_t rgb, int forMs);

// Pixels of `area` in the screenshot that equal `rgb`.
int countColour(const Screenshot& shot, std::uint32_t rgb, RECT area);

// Each channel within a few levels, as JPEG slides come back from what went in.
bool closeTo(std::uint32_t rgb, std::uint32_t expected);

// Waits until (x, y) shows about `rgb`; `absentAtMs` is a moment it did not yet.
Arrival waitForColour(int x, int y, std::uint32_t rgb, double absentAtMs, int timeoutMs);

}  // namespace e2e
