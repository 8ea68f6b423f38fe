/*
 * Runs PicShow through whole transitions and checks what it draws, when, and on which thread. With
 * a worker, the steps and then the completion are posted to the QueueHost as jobs, and they take
 * effect when the test thread runs them in pumpUntil. A test can therefore stop after a chosen
 * number of jobs, look at the canvas, and change or destroy the component in mid-transition. The
 * count of posted jobs gives the number of steps, while the FakeClock lets delays be measured
 * without waiting for them. Canvases are compared with images that the fixtures work out
 * separately.
 */
#include <doctest/doctest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "transition/pic_show.h"
#include "transition/transition_fixtures.h"
#include "transition/transition_test_host.h"

using namespace ssaver;
using namespace ssaver::testing;

namespace {

// A component with a queue host and a fake clock, on an area of 41x29.
struct Bench {
    // The host and the clock are declared before the component because its initializer uses them.
    // Members are destroyed in reverse order, so they also outlive it.
    QueueHost host;
    FakeClock clock;
    PicShow show{host, clock};
    int completions = 0;
    // Starts as true, so a check that it is false passes only if the handler has really run and
    // found the component idle.
    bool busyAtCompletion = true;
    std::thread::id completionThread;

    Bench() {
        // The fixtures read this value with red in the lowest byte: red 0x99, green 0x66, blue
        // 0x33. Tests that work out a border pass the same number to expectedImage.
        show.setColor(0x00336699);
        show.setAreaSize(41, 29);
        show.setDelay(0);
        show.setOnComplete([this] {
            ++completions;
            busyAtCompletion = show.busy();
            completionThread = std::this_thread::get_id();
        });
    }
    bool runToEnd() {
        // Both conditions count. After an earlier transition completions is already above zero, so
        // for a second one on the same bench only busy() keeps the pump going.
        return host.pumpUntil([&] { return completions > 0 && !show.busy(); });
    }
};

}  // namespace

TEST_CASE("PicShow: starting does nothing without a picture or while busy") {
    Bench b;
    b.show.startTransition();  // no picture
    CHECK_FALSE(b.show.busy());
    CHECK(b.host.posted() == 0);

    // Has exactly the size of the area, so the finished canvas must equal the picture, with no
    // border to work out.
    b.show.setPicture(patternPicture(41, 29, 1));
    b.show.setStyle(1);
    b.show.startTransition();
    CHECK(b.show.busy());
    // The picture may be replaced during a transition, but the running one keeps its own target:
    // the final canvas is still compared with seed 1.
    b.show.setPicture(patternPicture(41, 29, 2));
    b.show.startTransition();  // busy: ignored, the first transition goes on
    REQUIRE(b.runToEnd());
    CHECK(b.completions == 1);
    CHECK(samePixels(b.show.canvas(), patternPicture(41, 29, 1)));
    CHECK(b.host.posted() == 27);  // one worker's 26 steps and its completion

    // An empty bitmap takes the picture away again, so the next start posts nothing and the count
    // stays at 27.
    b.show.setPicture(Bitmap());
    b.show.startTransition();
    CHECK_FALSE(b.show.busy());
    CHECK(b.host.posted() == 27);
}

TEST_CASE("PicShow: completion comes once, on the pumping thread, after busy is cleared") {
    Bench b;
    b.show.setPicture(patternPicture(20, 10, 1));
    b.show.setStyle(44);
    b.show.startTransition();
    REQUIRE(b.runToEnd());
    CHECK(b.completions == 1);
    CHECK_FALSE(b.busyAtCompletion);
    CHECK(b.completionThread == std::this_thread::get_id());
    // Required rather than checked, because the next line indexes the first entry.
    REQUIRE(b.host.workerThreads.size() == 1);
    CHECK(b.host.workerThreads[0] != std::this_thread::get_id());
    // Nothing more arrives later, and the worker has undone what it set up.
    b.host.pumpUntil([] { return false; }, std::chrono::milliseconds(50));
    CHECK(b.completions == 1);
    CHECK(b.host.workersFinished == 1);
}

// The handler can start again only because busy is cleared before it is called; otherwise
// startTransition would ignore the call, as it does for any busy component.
TEST_CASE("PicShow: a completion handler may start the next transition") {
    QueueHost host;
    FakeClock clock;
    PicShow show(host, clock);
    show.setAreaSize(16, 8);
    show.setDelay(0);
    int completions = 0;
    show.setOnComplete([&] {
        // Restarts on the first completion only. A handler that restarted unconditionally would
        // keep the chain going and the count would run past 2.
        if (++completions == 1) {
            show.setPicture(patternPicture(16, 8, 2));
            show.startTransition();
            CHECK(show.busy());
        }
    });
    show.setPicture(patternPicture(16, 8, 1));
    show.startTransition();
    REQUIRE(host.pumpUntil([&] { return completions == 2; }));
    CHECK(samePixels(show.canvas(), patternPicture(16, 8, 2)));
}

TEST_CASE("PicShow: the number of steps follows Step; style 0 takes one") {
    struct Case {
        int style;
        int step;
        int frames;  // the starting frame and the steps after it
    };
    // Progress goes from 0 to 100 in strides of Step, with the last stride shortened to land on
    // 100. Step 3 needs 34 strides (33 reach 99), so 35 frames; Step 30 shows 0, 30, 60, 90 and
    // 100, so 5. Step 0 gives 101 frames, the same as a stride of 1. Style 200 is paced like style
    // 5.
    const Case cases[] = {{0, 4, 1}, {5, 4, 26}, {5, 3, 35}, {5, 30, 5}, {5, 100, 2}, {5, 0, 101}, {200, 4, 26}};
    for (const Case& c : cases) {
        CAPTURE(c.style);
        CAPTURE(c.step);
        Bench b;
        b.show.setPicture(patternPicture(41, 29, 3));
        b.show.setStyle(c.style);
        b.show.setStep(c.step);
        b.show.startTransition();
        REQUIRE(b.runToEnd());
        // The extra post is the completion.
        CHECK(b.host.posted() == c.frames + 1);
        CHECK(samePixels(b.show.canvas(), patternPicture(41, 29, 3)));
    }
}

TEST_CASE("PicShow: style 0 shows the whole target in its single step") {
    Bench b;
    // The three sizes differ so that all layers stay visible: in 41x29 the background starts at
    // (4, 4) and the picture at (14, 11), leaving a border of plain colour.
    const Bitmap bg = patternPicture(33, 21, 4);
    const Bitmap pic = patternPicture(12, 7, 5);
    b.show.setBgPicture(bg);
    b.show.setPicture(pic);
    b.show.setStyle(0);
    b.show.startTransition();
    REQUIRE(b.runToEnd());
    CHECK(samePixels(b.show.canvas(), expectedImage(41, 29, 0x00336699, bg, pic)));
    // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
    // invalidated.
    REQUIRE_FALSE(b.host.invalidated.empty());
    CHECK(b.host.invalidated.back() == Rect{0, 0, 41, 29});
}

TEST_CASE("PicShow: the starting image is what the canvas last showed") {
    Bench b;
    const Bitmap first = patternPicture(41, 29, 1);
    const Bitmap second = patternPicture(41, 29, 2);
    b.show.setPicture(first);
    b.show.setStyle(0);
    b.show.startTransition();
    REQUIRE(b.runToEnd());

    // Wipe from the left, stopped at 48 %: the right half still shows the first picture.
    b.show.setBgPicture(Bitmap());
    // The second picture covers the whole area, so any pixel of the first one still visible must
    // come from the canvas and not from a background.
    b.show.setPicture(second);
    b.show.setStyle(1);
    int jobs = 0;
    b.show.startTransition();
    // The first job draws 0 % and later ones add 4 %, so the thirteenth draws 12 * 4 = 48 %. With
    // 41 columns the edge is then near column 20, well away from the columns 0 and 40 examined
    // below.
    b.host.pumpUntil([&] { return jobs == 13; }, std::chrono::milliseconds(10000),
                     [&](const std::function<void()>& job) { job(), ++jobs; });
    const FrameView canvas = b.show.canvas();
    // Canvas pixels take four bytes and bitmap pixels three, hence the offset of 3 * 40 and the
    // comparison of three bytes.
    CHECK(std::memcmp(canvas.pixel(40, 14), first.row(14) + 3 * 40, 3) == 0);
    CHECK(std::memcmp(canvas.pixel(0, 14), second.row(14), 3) == 0);
    REQUIRE(b.runToEnd());
}

TEST_CASE("PicShow: a new area cuts a running transition short and completes it") {
    Bench b;
    b.show.setPicture(patternPicture(41, 29, 1));
    b.show.setStyle(10);
    b.show.startTransition();
    int jobs = 0;
    b.host.pumpUntil([&] { return jobs == 3; }, std::chrono::milliseconds(10000),
                     [&](const std::function<void()>& job) { job(), ++jobs; });
    // Completes the transition within the call: the checks that follow hold before any further job
    // is pumped.
    b.show.setAreaSize(45, 31);
    CHECK_FALSE(b.show.busy());
    CHECK(b.completions == 1);
    // The picture keeps its size and is centred in the new area, at (45 - 41) / 2 = 2 and (31 -
    // 29) / 2 = 1, with the colour around it.
    CHECK(samePixels(b.show.canvas(), expectedImage(45, 31, 0x00336699, Bitmap(), patternPicture(41, 29, 1))));
    b.host.pumpUntil([] { return false; }, std::chrono::milliseconds(50));  // stale steps do nothing
    CHECK(b.completions == 1);
    CHECK(samePixels(b.show.canvas(), expectedImage(45, 31, 0x00336699, Bitmap(), patternPicture(41, 29, 1))));
}

TEST_CASE("PicShow: steps start Delay apart, or at once after a slower drawing") {
    struct Case {
        int delayMs;
        int drawMs;
        int expectedGapMs;
    };
    // The expected gap is the larger of delay and drawing time, not their sum: 40 and 10 give 40,
    // 40 and 55 give 55. The last row uses the largest delay that fits the 16-bit parameter.
    const Case cases[] = {{40, 10, 40}, {40, 55, 55}, {40, 40, 40}, {0, 3, 3}, {65535, 1, 65535}};
    for (const Case& c : cases) {
        CAPTURE(c.delayMs);
        CAPTURE(c.drawMs);
        Bench b;
        // A cross-fade of a picture smaller than the area changes the canvas in every
        // step, so drawing time can pass inside each step's drawing.
        b.show.setPicture(patternPicture(31, 19, 1));
        b.show.setStyle(103);
        b.show.setDelay(static_cast<std::uint16_t>(c.delayMs));
        // Stands in for slow drawing: the clock moves on whenever the component invalidates part
        // of the host during a step.
        b.host.onInvalidate = [&](const Rect&) { b.clock.advance(static_cast<std::int64_t>(c.drawMs) * 1000); };
        std::vector<std::int64_t> starts;
        b.show.startTransition();
        b.host.pumpUntil([&] { return b.completions > 0; }, std::chrono::milliseconds(10000),
                         [&](const std::function<void()>& job) {
                             // Taken before the job runs, so the distance between two entries
                             // includes the drawing time of the earlier step.
                             starts.push_back(b.clock.nowMicros());
                             job();
                         });
        REQUIRE(starts.size() == 27);  // 26 steps and the completion
        // Stops at 25, the last step. Entry 26 is the completion, which follows a different rule
        // and is checked on its own.
        for (std::size_t k = 1; k < 26; ++k) CHECK(starts[k] - starts[k - 1] == c.expectedGapMs * 1000);
        // The completion follows the last step without another Delay.
        CHECK(starts[26] - starts[25] == c.drawMs * 1000);
    }
}

TEST_CASE("PicShow: without a worker the transition runs inside startTransition, paced alike") {
    QueueHost host;
    FakeClock clock;
    PicShow show(host, clock);
    show.setAreaSize(20, 12);
    show.setThreaded(false);
    show.setDelay(25);
    int completions = 0;
    show.setOnComplete([&] { ++completions; });
    show.setPicture(patternPicture(20, 12, 6));
    show.setStyle(90);
    const std::int64_t before = clock.nowMicros();
    show.startTransition();
    CHECK(completions == 1);
    CHECK_FALSE(show.busy());
    // 26 steps have 25 gaps between them, 25 ms or 25000 microseconds each. There is no delay
    // before the first step or after the last.
    CHECK(clock.nowMicros() - before == 25 * 25000);
    // Steps and completion are run directly, without going through the host's queue, so no pumping
    // is needed.
    CHECK(host.posted() == 0);
    CHECK(samePixels(show.canvas(), patternPicture(20, 12, 6)));
}

TEST_CASE("PicShow: destroying a busy component neither hangs nor runs stale steps") {
    // The real clock: a worker asleep in a Delay of a minute must still be let go.
    struct Case {
        const char* name;
        int stepsDrawn;  // 0: the worker waits for a step never drawn; 1: it sleeps
    };
    for (const Case c : {Case{"waiting for a step", 0}, Case{"asleep in the delay", 1}}) {
        CAPTURE(std::string(c.name));
        QueueHost host;
        auto show = std::make_unique<PicShow>(host);
        show->setAreaSize(16, 8);
        show->setDelay(60000);
        show->setPicture(patternPicture(16, 8, 1));
        show->startTransition();
        int jobs = 0;
        // With stepsDrawn at 0 the condition holds from the outset, so the first step is left
        // undrawn; with 1, pumping ends after that step, and the worker goes on to its delay.
        host.pumpUntil([&] { return jobs == c.stepsDrawn; }, std::chrono::milliseconds(10000),
                       [&](const std::function<void()>& job) { job(), ++jobs; });
        const auto t0 = std::chrono::steady_clock::now();
        // The destructor has to wake the worker and wait for it to end: workersFinished is read
        // straight after, with no pumping between. Five seconds is generous, yet far below the
        // delay of sixty.
        show.reset();
        CHECK(std::chrono::steady_clock::now() - t0 < std::chrono::seconds(5));
        CHECK(host.workersFinished == 1);
        // Work posted before the end outlives the component and must do nothing.
        host.pumpUntil([] { return false; }, std::chrono::milliseconds(50));
    }
}

TEST_CASE("PicShow: a step the host cannot hand over cuts the transition short; it still completes on the last frame") {
    // 26 steps then the completion. Each row lets some posts through, then refuses some.
    struct Case {
        const char* name;
        int passing, refusing;
    };
    // Posts are counted from the start of the transition. In the row 5, 3 five steps get through,
    // the sixth is refused, then two attempts at the completion, and the third attempt arrives. In
    // the row 26, 3 all steps get through and the fourth attempt at the completion succeeds.
    const Case cases[] = {
        {"the first step", 0, 1},
        {"a middle step", 5, 1},
        {"a middle step, then the completion twice", 5, 3},
        {"the completion, three times", 26, 3},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Bench b;
        b.show.setPicture(patternPicture(41, 29, 1));
        b.show.setStyle(1);
        b.host.refusePostsAfter(c.passing, c.refusing);
        b.show.startTransition();
        REQUIRE(b.runToEnd());
        CHECK(b.completions == 1);
        CHECK_FALSE(b.busyAtCompletion);
        // Shows that all the planned refusals were met, and so that a refused completion was
        // posted again.
        CHECK(b.host.refused() == c.refusing);
        // After five steps the wipe stands at 16 %, so the full picture can appear only because
        // completion draws the last frame.
        CHECK(samePixels(b.show.canvas(), patternPicture(41, 29, 1)));
        // The component is free again: the next transition runs as usual.
        b.show.setPicture(patternPicture(41, 29, 2));
        b.show.startTransition();
        REQUIRE(b.host.pumpUntil([&] { return b.completions == 2 && !b.show.busy(); }));
        CHECK(samePixels(b.show.canvas(), patternPicture(41, 29, 2)));
    }
}
