// A show made by the authoring helper's own code from a folder of pictures,
// played by the real screen saver: the ini it writes finds the folder, and the
// show keeps the colours, the caption strip, the order, the display times and
// the transitions it was given.
#include "harness/harness.h"
#include "harness/show_driver.h"
#include "harness/slide_screen.h"

#include "imaging/bmp_file.h"
#include "show_maker.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace e2e;

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
constexpr std::uint32_t kNavy = 0x000080, kYellow = 0xFFFF00;
constexpr int kStripHeight = 25;

// JPEG slides come back within a few levels of what went in.
bool closeTo(std::uint32_t rgb, std::uint32_t expected) {
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((rgb >> shift) & 0xFF), b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > 12) return false;
    }
    return true;
}

// Waits until (x, y) shows about `rgb`; the moment it did, or 0.
double waitForColour(int x, int y, std::uint32_t rgb, int timeoutMs) {
    double at = 0;
    waitFor([&] {
        if (!closeTo(screenPixel(x, y), rgb)) return false;
        at = nowMs();
        return true;
    }, timeoutMs);
    return at;
}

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
    RunningSaver run(saver.exePath(), "/s");
    REQUIRE(waitForShowWindow(run) != nullptr);

    // Slide 1 at once (style none), then its one second.
    const double redAt = waitForColour(cx, cy, kRed, 8000);
    REQUIRE(redAt > 0);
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
    const double wipeStart = waitForColour(left + 2, cy, kGreen, 5000);
    REQUIRE(wipeStart > 0);
    const Screenshot middle = captureScreen();
    const double wipeEnd = waitForColour(right - 3, cy, kGreen, 5000);
    REQUIRE(wipeEnd > 0);
    CHECK(closeTo(middle.at(left + 2, cy), kGreen));
    CHECK(middle.at(right - 3, cy) == kRed);

    // Slide 3 after slide 2's two seconds, then slide 1 again after one.
    const double blueAt = waitForColour(cx, cy, kBlue, 6000);
    REQUIRE(blueAt > 0);
    const double redAgainAt = waitForColour(cx, cy, kRed, 6000);
    REQUIRE(redAgainAt > 0);

    const double shownRed = wipeStart - redAt, wipe = wipeEnd - wipeStart, shownGreen = blueAt - wipeEnd,
                 shownBlue = redAgainAt - blueAt;
    MESSAGE("made show: red " << shownRed << " ms, wipe " << wipe << " ms, green " << shownGreen << " ms, blue "
                              << shownBlue << " ms");
    std::printf("made show: red %.0f ms, wipe %.0f ms, green %.0f ms, blue %.0f ms\n", shownRed, wipe, shownGreen,
                shownBlue);
    CHECK(shownRed >= 950);
    CHECK(shownRed <= 2000);
    CHECK(wipe >= 600);  // some 24 steps of 40 ms: neither at once nor at another delay
    CHECK(wipe <= 2500);
    CHECK(shownGreen >= 1950);
    CHECK(shownGreen <= 3000);
    CHECK(shownBlue >= 950);
    CHECK(shownBlue <= 2000);

    pressKey('Q');
    CHECK(run.waitExit(8000).has_value());
}
