// A show made by the authoring helper's own code from a folder of pictures,
// played by the real screen saver: the ini it writes finds the folder, and the
// show keeps the colours, the caption strip, the order, the display times and
// the transitions it was given.
#include "harness/harness.h"
#include "harness/show_driver.h"
#include "harness/slide_screen.h"

#include "imaging/bmp_file.h"
#include "authoring/maker_command_line.h"
#include "authoring/show_maker.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace e2e;

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
constexpr std::uint32_t kNavy = 0x000080, kYellow = 0xFFFF00;
constexpr int kStripHeight = 25;

}  // namespace

TEST_CASE("a show made by the helper plays with the options it was given") {
    // Pictures named so that only number order gives red, green, blue.
    TempFolder pictures("pictures");
    ssaver::writeBmpFile(pictures.file("1 red.bmp"), solidPicture(300, 200, kRed));
    writeBytes(pictures.file("2 green.jpg"), jpegBytes(solidPicture(300, 200, kGreen)));
    ssaver::writeBmpFile(pictures.file("10 blue.bmp"), solidPicture(300, 200, kBlue));
    TempFolder made("made");
    SaverInstall saver("Made.scr");

    const ssaver::MadeShow show = ssaver::makeShow(ssaver::parseShowArguments({
        "--seconds", "1,2,1", "--style", "none,1,none", "--delay", "10,40,10",
        "--background", "0,0,128", "--strip-colour", "#FFFF00", "--strip-text-colour", "0,0,0",
        "--caption", "Made by the helper", "--launch", "go", "--exe", "Made.scr", "--ini", saver.iniPath(),
        pictures.path(), made.file("show")}));
    REQUIRE(show.slideCount == 3);
    CHECK(show.windowsPath == made.file("show") + "\\");

    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    // The pictures stand centred below the strip.
    const int cx = width / 2, cy = kStripHeight + (height - kStripHeight) / 2;
    const int left = cx - 150, right = cx + 150;
    moveMouseTo(width / 2, height / 2);
    Sleep(50);
    const double started = nowMs();  // no slide is on the screen before the show
    RunningSaver run(saver.exePath(), "/s");
    REQUIRE(waitForShowWindow(run) != nullptr);

    // Slide 1 at once (style none), then its one second.
    const Arrival red = waitForColour(cx, cy, kRed, started, 8000);
    REQUIRE(red.seen());
    Sleep(300);
    const Screenshot shot = captureScreen();
    CHECK(closeTo(shot.at(cx, cy), kRed));
    CHECK(shot.at(2, 2) == kYellow);
    CHECK(shot.at(2, kStripHeight + 5) == kNavy);
    CHECK(shot.at(left - 5, cy) == kNavy);
    // The caption's dark text in the strip, centred.
    int textLeft = width, textRight = -1;
    for (int y = 0; y < kStripHeight; ++y)
        for (int x = 0; x < width; ++x)
            if (shot.at(x, y) != kYellow) {
                textLeft = std::min(textLeft, x);
                textRight = std::max(textRight, x);
            }
    REQUIRE(textRight > textLeft);
    CHECK(std::abs((textLeft + textRight) / 2 - width / 2) <= 3);

    // Slide 2 by style 1, a wipe from the left at 40 ms a step: its left edge
    // turns green while the right edge is still red.
    // Slide 1 was whole when red was seen in its middle: no green at its left edge yet.
    const Arrival wipeStart = waitForColour(left + 2, cy, kGreen, red.seenFromMs, 5000);
    REQUIRE(wipeStart.seen());
    const double middleTaken = nowMs();
    const Screenshot middle = captureScreen();
    const Arrival wipeEnd = waitForColour(right - 3, cy, kGreen, middleTaken, 5000);
    REQUIRE(wipeEnd.seen());
    CHECK(closeTo(middle.at(left + 2, cy), kGreen));
    CHECK(middle.at(right - 3, cy) == kRed);

    // Slide 3 after slide 2's two seconds, then slide 1 again after one.
    const Arrival blue = waitForColour(cx, cy, kBlue, wipeEnd.seenFromMs, 6000);
    REQUIRE(blue.seen());
    const Arrival redAgain = waitForColour(cx, cy, kRed, blue.seenFromMs, 6000);
    REQUIRE(redAgain.seen());

    // Each span as far as the samples bracket it: lower bounds against the
    // longest it can have been, upper bounds against the shortest.
    struct Span {
        const char* name;
        const Arrival& from;
        const Arrival& to;
        double atLeast, atMost;
    };
    const Span spans[] = {
        {"red", red, wipeStart, 950, 2000},
        {"wipe", wipeStart, wipeEnd, 600, 2500},  // some 24 steps of 40 ms: neither at once nor at another delay
        {"green", wipeEnd, blue, 1950, 3000},
        {"blue", blue, redAgain, 950, 2000},
    };
    for (const Span& span : spans) {
        const double longest = longestBetween(span.from, span.to), shortest = shortestBetween(span.from, span.to);
        MESSAGE("made show: " << std::string(span.name) << " " << shortest << " to " << longest << " ms");
        std::printf("made show: %s %.0f to %.0f ms\n", span.name, shortest, longest);
        const std::string spanName = span.name;
        CAPTURE(spanName);
        CHECK(longest >= span.atLeast);
        CHECK(shortest <= span.atMost);
    }

    pressKey('Q');
    CHECK(run.waitExit(8000).has_value());
}
