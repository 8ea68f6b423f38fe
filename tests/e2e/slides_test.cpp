// The slides as a person sees them: pictures come in order and wrap around,
// transitions take their time, JPEG slides become bitmaps once, pictures are
// fitted to the screen once, and a broken slide shows its error and leaves the
// show on its picture.
#include "harness/data_faults.h"
#include "harness/harness.h"
#include "harness/show_driver.h"
#include "harness/slide_screen.h"

#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"
#include "imaging/resample.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

using namespace e2e;

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kBlack = 0x000000;

int screenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int screenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

// An installed screen saver with a data folder of the test's slides.
struct SlideShow {
    SaverInstall saver;
    DataFolder data;
    explicit SlideShow(const std::map<int, std::string>& settings = {}) {
        data.writeShowSettings(settings);
        saver.writeIni({{"Path", data.path()}});
    }
    std::string file(int slide, const char* extension) const { return data.file(slideName(slide, extension)); }
    void picture(int slide, const ssaver::Bitmap& picture) const { ssaver::writeBmpFile(file(slide, ".bmp"), picture); }
    // A picture of `rgb`, centred on the screen, `width` x `height`.
    void solid(int slide, int width, int height, std::uint32_t rgb) const {
        picture(slide, solidPicture(width, height, rgb));
    }
};

// Where a picture of that size stands on the screen, the strip hidden.
RECT centredOnScreen(int width, int height) {
    const int left = (screenWidth() - width) / 2, top = (screenHeight() - height) / 2;
    return {left, top, left + width, top + height};
}

int areaOf(const RECT& r) { return (r.right - r.left) * (r.bottom - r.top); }

// The picture's pixel as 0x00RRGGBB.
std::uint32_t pixelOf(const ssaver::Bitmap& picture, int x, int y) {
    const std::uint8_t* p = picture.row(y) + 3 * x;
    return (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

// Waits for the show to go round once more, as (x, y) shows it: slide 2's
// `other` and then slide 1's `rgb` again.
bool goesRoundTo(int x, int y, std::uint32_t other, std::uint32_t rgb) {
    return waitFor([&] { return screenPixel(x, y) == other; }, 8000) &&
           waitFor([&] { return screenPixel(x, y) == rgb; }, 8000);
}

// Ends the show with a key, as the user would, and checks that it went.
void endShow(RunningSaver& run) {
    pressKey('Q');
    CHECK(run.waitExit(8000).has_value());
}

}  // namespace

TEST_CASE("three slides come in order 1, 2, 3, 1, 2, each for its display time") {
    SlideShow show;
    const std::uint32_t colours[] = {kRed, kGreen, kBlue};
    for (int n = 1; n <= 3; ++n) {
        show.solid(n, 200, 150, colours[n - 1]);
        show.data.writeDescriptor(n, {"1", "128", "40", "", ""});
    }
    const RECT picture = centredOnScreen(200, 150);
    const int cx = screenWidth() / 2, cy = screenHeight() / 2;

    const double started = nowMs();  // no slide is on the screen before the show
    RunningSaver run(show.saver.exePath(), "/s");
    REQUIRE(waitForShowWindow(run) != nullptr);
    std::vector<Arrival> arrivals;
    for (std::uint32_t expected : {kRed, kGreen, kBlue, kRed, kGreen}) {
        CAPTURE(arrivals.size());
        const double absentAt = arrivals.empty() ? started : arrivals.back().seenFromMs;
        const Arrival arrival =
            waitForArrival(cx, cy, [&](std::uint32_t rgb) { return rgb == expected; }, absentAt, 8000);
        REQUIRE(arrival.seen());
        arrivals.push_back(arrival);
        const Screenshot shot = captureScreen();
        CHECK(countColour(shot, expected, picture) == areaOf(picture));
        CHECK(shot.at(picture.left - 1, picture.top - 1) == kBlack);
        CHECK(shot.at(0, 0) == kBlack);
        CHECK(shot.at(screenWidth() - 1, screenHeight() - 1) == kBlack);
    }
    // Each slide's display time, as far as the samples bracket it.
    for (std::size_t k = 1; k < arrivals.size(); ++k) {
        const double longest = longestBetween(arrivals[k - 1], arrivals[k]);
        const double shortest = shortestBetween(arrivals[k - 1], arrivals[k]);
        CAPTURE(longest);
        CAPTURE(shortest);
        CHECK(longest >= 950);
        CHECK(shortest <= 3000);
    }
    CHECK(run.running());
    endShow(run);
}

TEST_CASE("a real effect at delay 40 passes through frames of neither picture and takes 24 steps of 40 ms") {
    SlideShow show;
    const int w = screenWidth(), h = screenHeight();
    show.solid(1, w, h, kRed);
    show.data.writeDescriptor(1, {"1", "128", "40", "", ""});
    show.solid(2, w, h, kBlue);
    show.data.writeDescriptor(2, {"0", "51", "40", "", ""});
    const RECT screen{0, 0, w, h};
    const int all = areaOf(screen);

    RunningSaver run(show.saver.exePath(), "/s");
    REQUIRE(waitForShowWindow(run) != nullptr);
    REQUIRE(waitFor([&] { return screenPixel(w / 2, h / 2) == kRed; }, 8000));
    REQUIRE(waitFor([&] { return countColour(captureScreen(), kRed, screen) == all; }, 3000));

    // Probes: rows and columns across the screen, read many times per step.
    const RECT probes[] = {{0, h / 4, w, h / 4 + 1}, {0, h / 2, w, h / 2 + 1}, {0, 3 * h / 4, w, 3 * h / 4 + 1},
                           {w / 4, 0, w / 4 + 1, h}, {w / 2, 0, w / 2 + 1, h}, {3 * w / 4, 0, 3 * w / 4 + 1, h}};
    // Each probe is bracketed by the clock before and after it: the last all-old
    // probe started at lastOld, the first changed one ended by firstChanged,
    // the last one that was not all new started at lastMixed, and the first
    // all-new one ended by firstNew.
    double lastOld = nowMs(), firstChanged = 0, lastMixed = 0, firstNew = 0, longestProbe = 0;
    int mixedProbes = 0;
    Screenshot middle;
    const double giveUp = nowMs() + 10000;
    while (nowMs() < giveUp) {
        const double before = nowMs();
        int red = 0, blue = 0, total = 0;
        for (const RECT& probe : probes) {
            const Screenshot line = captureArea(probe);
            red += countColour(line, kRed, probe);
            blue += countColour(line, kBlue, probe);
            total += areaOf(probe);
        }
        const double at = nowMs();
        longestProbe = std::max(longestProbe, at - before);
        if (red == total) {
            lastOld = before;
            continue;
        }
        if (firstChanged == 0) firstChanged = at;
        if (blue == total) {
            firstNew = at;
            break;
        }
        lastMixed = before;
        ++mixedProbes;
        if (middle.pixels.empty() && red < total * 3 / 4 && blue < total * 3 / 4) middle = captureScreen();
    }
    REQUIRE(firstNew > 0);
    CHECK(waitFor([&] { return countColour(captureScreen(), kBlue, screen) == all; }, 3000));
    // The transition's first step came after lastOld and its last by firstNew:
    // `bound` is the longest it can have taken, the one a lower bound is held
    // to. `seen` is the shortest: from the first changed frame to the start
    // of the last probe that was not yet all new.
    const double seen = lastMixed - firstChanged, bound = firstNew - lastOld;
    MESSAGE("transition at delay 40: first change to last frame " << seen << " ms, last old frame to new " << bound
                                                                   << " ms, " << mixedProbes
                                                                   << " probes in between, probe up to "
                                                                   << longestProbe << " ms");
    std::printf("transition at delay 40: %.0f ms seen (%.0f ms from the last old frame)\n", seen, bound);
    REQUIRE_FALSE(middle.pixels.empty());
    CHECK(countColour(middle, kRed, screen) < all);
    CHECK(countColour(middle, kBlue, screen) < all);
    // The last old frame was seen before the first step; the new one after the last.
    CHECK(bound >= 24 * 40);
    // Each step's drawing counts against its 40 ms; on a loaded machine it can
    // take longer than that, so the bound above is allowed a wide margin.
    CHECK(seen <= 3 * 24 * 40);
    endShow(run);
}

TEST_CASE("a JPEG slide becomes its bitmap once and the JPEG is gone") {
    SlideShow show;
    const ssaver::Bitmap original = gradientPicture(320, 240);
    const std::string jpeg = jpegBytes(original);
    writeBytes(show.file(1, ".jpg"), jpeg);
    show.data.writeDescriptor(1, {"1", "128", "40", "", ""});
    // A second slide, so that slide 1 coming in again shows.
    show.solid(2, 320, 240, kGreen);
    show.data.writeDescriptor(2, {"1", "128", "40", "", ""});
    const ssaver::Bitmap decoded = ssaver::decodeJpeg(jpeg);
    const RECT picture = centredOnScreen(320, 240);
    const int x = picture.left + 10, y = picture.top + 10;
    const std::uint32_t expected = pixelOf(decoded, 10, 10);

    {
        RunningSaver run(show.saver.exePath(), "/s");
        REQUIRE(waitForShowWindow(run) != nullptr);
        REQUIRE(waitFor([&] { return !exists(show.file(1, ".jpg")) && exists(show.file(1, ".bmp")); }, 8000));
        CHECK(waitFor([&] { return screenPixel(x, y) == expected; }, 5000));
        endShow(run);
    }
    CHECK(readBytes(show.file(1, ".bmp")) == ssaver::encodeBmp(decoded));
    const std::uint64_t written = fileWriteTime(show.file(1, ".bmp"));

    RunningSaver again(show.saver.exePath(), "/s");
    REQUIRE(waitForShowWindow(again) != nullptr);
    // Slide 1 from its bitmap, then once more after slide 2.
    REQUIRE(waitFor([&] { return screenPixel(x, y) == expected; }, 8000));
    REQUIRE(goesRoundTo(x, y, kGreen, expected));
    CHECK(again.running());
    CHECK(fileWriteTime(show.file(1, ".bmp")) == written);
    CHECK_FALSE(exists(show.file(1, ".jpg")));
    endShow(again);
}

TEST_CASE("FitToWindow \"0\" rewrites a picture at the screen's size once; other values never") {
    struct Case {
        const char* line33;
        bool fitted;
    };
    const Case cases[] = {{"0", true}, {"1", false}, {" 0", false}};
    const int w = screenWidth(), h = screenHeight();
    for (const Case& c : cases) {
        const std::string line33 = c.line33;
        CAPTURE(line33);
        SlideShow show({{33, c.line33}});
        ssaver::Bitmap original = gradientPicture(320, 200);
        show.picture(1, original);
        show.data.writeDescriptor(1, {"1", "128", "40", "", ""});
        // A second slide at the screen's size, never rewritten, so that slide 1
        // coming in again shows.
        show.solid(2, w, h, kGreen);
        show.data.writeDescriptor(2, {"1", "128", "40", "", ""});
        const std::string originalBytes = readBytes(show.file(1, ".bmp"));
        ssaver::Bitmap expected(w, h);
        ssaver::resampleBSpline(original.view(), expected.view());
        const std::string expectedBytes = ssaver::encodeBmp(expected);
        const std::uint64_t before = fileWriteTime(show.file(1, ".bmp"));
        // Slide 1's colour at the middle of the screen: fitted, or as it is, centred.
        const RECT unfitted = centredOnScreen(320, 200);
        const std::uint32_t middle =
            c.fitted ? pixelOf(expected, w / 2, h / 2) : pixelOf(original, w / 2 - unfitted.left, h / 2 - unfitted.top);

        RunningSaver run(show.saver.exePath(), "/s");
        REQUIRE(waitForShowWindow(run) != nullptr);
        if (c.fitted) {
            // Watched through its time only: a reader holding the file open would
            // make the show's replacing of it fail.
            const bool rewritten = waitFor(
                [&] {
                    const std::uint64_t now = fileWriteTime(show.file(1, ".bmp"));
                    return now != 0 && now != before;
                },
                20000);
            if (!rewritten) MESSAGE("error box: " << findErrorBox(run.processId()).text);
            REQUIRE(rewritten);
            // On the screen only once written: then the file may be read.
            CHECK(waitFor([&] { return screenPixel(5, 5) == pixelOf(expected, 5, 5); }, 3000));
            CHECK(readBytes(show.file(1, ".bmp")) == expectedBytes);
        } else {
            // The picture as it is, centred, black around it.
            REQUIRE(waitFor(
                [&] { return screenPixel(unfitted.left + 10, unfitted.top + 10) == pixelOf(original, 10, 10); },
                8000));
            CHECK(screenPixel(5, 5) == kBlack);
            CHECK(fileWriteTime(show.file(1, ".bmp")) == before);
        }
        const std::uint64_t afterFirst = fileWriteTime(show.file(1, ".bmp"));
        REQUIRE(waitFor([&] { return screenPixel(w / 2, h / 2) == middle; }, 3000));
        REQUIRE(goesRoundTo(w / 2, h / 2, kGreen, middle));
        CHECK(run.running());
        CHECK(fileWriteTime(show.file(1, ".bmp")) == afterFirst);
        CHECK(readBytes(show.file(1, ".bmp")) == (c.fitted ? expectedBytes : originalBytes));
        endShow(run);
    }
}

TEST_CASE("a slide without a picture shows slide 1's picture, and the slides after it never come on") {
    SlideShow show;
    show.solid(1, 200, 150, kRed);
    show.data.writeDescriptor(1, {"1", "128", "40", "", ""});
    show.data.writeDescriptor(2, {"1", "128", "40", "", ""});
    show.solid(3, 200, 150, kBlue);
    show.data.writeDescriptor(3, {"1", "128", "40", "", ""});

    RunningSaver run(show.saver.exePath(), "/s");
    REQUIRE(waitForShowWindow(run) != nullptr);
    const auto seen = traceColours(screenWidth() / 2, screenHeight() / 2, 100, 6000);
    CHECK(std::any_of(seen.begin(), seen.end(), [](const ColourChange& c) { return c.rgb == kRed; }));
    CHECK(std::none_of(seen.begin(), seen.end(), [](const ColourChange& c) { return c.rgb == kBlue; }));
    CHECK(run.running());
    endShow(run);
}

TEST_CASE("deleting Image001.dat while the show runs closes it at the next wrap-around") {
    SlideShow show;
    show.solid(1, 200, 150, kRed);
    show.data.writeDescriptor(1, {"1", "128", "40", "", ""});
    show.solid(2, 200, 150, kGreen);
    show.data.writeDescriptor(2, {"1", "128", "40", "", ""});

    RunningSaver run(show.saver.exePath(), "/s");
    REQUIRE(waitForShowWindow(run) != nullptr);
    REQUIRE(waitFor([&] { return screenPixel(screenWidth() / 2, screenHeight() / 2) == kRed; }, 8000));
    REQUIRE(DeleteFileA(show.file(1, ".dat").c_str()));
    // Slide 2 still comes; the wrap-around after it ends the show.
    CHECK(waitFor([&] { return screenPixel(screenWidth() / 2, screenHeight() / 2) == kGreen; }, 5000));
    const auto code = run.waitExit(8000);
    REQUIRE(code.has_value());
    CHECK(*code == 0);
}

TEST_CASE("a broken slide shows the error box and the show stays on its picture until a key") {
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"broken bitmap", ".bmp", "BM\x10\x00 not a bitmap", "Bitmap image is not valid."},
        {"corrupt JPEG", ".jpg", "\xFF\xD8\xFF\xE0 not a JPEG", "JPEG error #"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        SlideShow show;
        show.solid(1, 600, 400, kRed);
        show.data.writeDescriptor(1, {"1", "128", "40", "", ""});
        writeBytes(show.file(2, c.file), c.bytes);
        show.data.writeDescriptor(2, {"1", "128", "40", "", ""});
        const RECT picture = centredOnScreen(600, 400);

        RunningSaver run(show.saver.exePath(), "/s");
        REQUIRE(waitForShowWindow(run) != nullptr);
        ErrorBox box;
        REQUIRE(waitFor([&] { return (box = findErrorBox(run.processId())).window != nullptr; }, 8000));
        CHECK(box.text.rfind(c.message, 0) == 0);
        CHECK(screenPixel(picture.left + 5, picture.top + 5) == kRed);
        dismissErrorBox(box);
        // No transition and no slide timer any more.
        const StillWatch still = watchStill(run, screenWidth() / 2, screenHeight() / 2, kRed, 2500);
        CHECK(still.running);
        CHECK_FALSE(still.errorBoxSeen);
        CHECK(still.colours == std::vector<std::uint32_t>{kRed});
        CHECK(screenPixel(picture.left + 5, picture.top + 5) == kRed);
        endShow(run);
    }
}

TEST_CASE("a picture that cannot be written comes from memory: no error box, the JPEG stays, the bitmap is not touched") {
    // Wine as root ignores read-only attributes, so the faults are a folder in
    // the way of the converted bitmap, and a bitmap held by a reader, which
    // its rewritten picture cannot replace.
    struct Case {
        const char* name;
        bool fromJpeg;
    };
    const Case cases[] = {{"converting a JPEG", true}, {"rewriting a bitmap at the screen's size", false}};
    const int w = screenWidth(), h = screenHeight();
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        SlideShow show({{33, "0"}});
        const ssaver::Bitmap original = gradientPicture(160, 100);
        const std::string jpeg = jpegBytes(original);
        if (c.fromJpeg) {
            writeBytes(show.file(1, ".jpg"), jpeg);
            REQUIRE(CreateDirectoryA(show.file(1, ".bmp").c_str(), nullptr));
        } else {
            show.picture(1, original);
        }
        show.data.writeDescriptor(1, {"1", "128", "40", "", ""});
        const std::map<std::string, std::string> before = folderContents(show.data.path());
        ssaver::Bitmap shown = c.fromJpeg ? ssaver::decodeJpeg(jpeg) : original;
        ssaver::Bitmap fitted(w, h);
        ssaver::resampleBSpline(shown.view(), fitted.view());

        std::optional<LockedFile> held;
        if (!c.fromJpeg) held.emplace(show.file(1, ".bmp"), FILE_SHARE_READ);
        RunningSaver run(show.saver.exePath(), "/s");
        REQUIRE(waitForShowWindow(run) != nullptr);
        const PictureArrival came = waitForPicture(run, fitted, 8000);
        CHECK(came.seen);
        CHECK_FALSE(came.errorBoxSeen);
        // Round again (a show of one slide comes in over itself): still nothing written.
        Sleep(static_cast<DWORD>(timeLimitMs(2500)));
        CHECK(findErrorBox(run.processId()).window == nullptr);
        CHECK(run.running());
        endShow(run);
        held.reset();
        CHECK(folderContents(show.data.path()) == before);
        if (c.fromJpeg) RemoveDirectoryA(show.file(1, ".bmp").c_str());
    }
}

TEST_CASE("start-up: from process start to the first slide on the screen") {
    // The show's bitmap matches the screen already, so nothing is converted or
    // rescaled. Wine's own share is the time until the process's first window
    // (the application window, made first thing in the main routine) exists.
    SlideShow show;
    const int w = screenWidth(), h = screenHeight();
    show.solid(1, w, h, kRed);
    show.data.writeDescriptor(1, {"0", "128", "40", "", ""});
    double bestSlide = 1e9, bestFirstWindow = 1e9, bestOwnShare = 1e9;
    for (int k = 0; k < 3; ++k) {
        REQUIRE(screenPixel(w / 2, h / 2) != kRed);
        const double start = nowMs();
        RunningSaver run(show.saver.exePath(), "/s");
        double firstWindow = 0, slide = 0;
        HDC screen = GetDC(nullptr);
        while (nowMs() - start < 15000) {
            if (firstWindow == 0 && !processWindows(run.processId()).empty()) firstWindow = nowMs() - start;
            if (rgbOf(GetPixel(screen, w / 2, h / 2)) == kRed) {
                slide = nowMs() - start;
                break;
            }
            Sleep(1);
        }
        ReleaseDC(nullptr, screen);
        REQUIRE(slide > 0);
        bestSlide = std::min(bestSlide, slide);
        bestFirstWindow = std::min(bestFirstWindow, firstWindow);
        bestOwnShare = std::min(bestOwnShare, slide - firstWindow);
        endShow(run);
        Sleep(300);
    }
    MESSAGE("start-up to the first slide, best of 3: " << bestSlide << " ms from process start; first window at "
                                                       << bestFirstWindow << " ms; first window to slide "
                                                       << bestOwnShare << " ms");
    std::printf("start-up: slide %.0f ms, first window %.0f ms, window to slide %.0f ms\n", bestSlide,
                bestFirstWindow, bestOwnShare);
    CHECK(bestOwnShare < timeLimitMs(2000));
}

TEST_CASE("with the caption strip showing, a screen-sized picture loses 12 rows at its top and 13 at its bottom") {
    const int w = screenWidth(), h = screenHeight();
    SlideShow show({{3, "Press F12"}, {15, "255"}, {16, "255"}, {17, "255"}, {39, "Go"}});
    ssaver::Bitmap picture = solidPicture(w, h, kRed);
    const ssaver::Bitmap green = solidPicture(w, 12, kGreen), blue = solidPicture(w, 13, kBlue);
    for (int y = 0; y < 12; ++y) std::copy_n(green.row(y), green.stride(), picture.row(y));
    for (int y = 0; y < 13; ++y) std::copy_n(blue.row(y), blue.stride(), picture.row(h - 13 + y));
    show.picture(1, picture);
    show.data.writeDescriptor(1, {"0", "128", "40", "", ""});

    RunningSaver run(show.saver.exePath(), "/s");
    REQUIRE(waitForShowWindow(run) != nullptr);
    REQUIRE(waitFor([&] { return screenPixel(w / 2, h / 2) == kRed; }, 8000));
    const Screenshot shot = captureScreen();
    const RECT area{0, 25, w, h};
    CHECK(countColour(shot, kRed, area) == areaOf(area));
    CHECK(shot.at(0, 24) != kRed);  // the strip's last row
    endShow(run);
}
