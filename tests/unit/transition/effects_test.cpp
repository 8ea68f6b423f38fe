/*
 * Runs whole transitions through PicShow and checks the frames they leave on the canvas.
 * runChecked does the shared work: it starts a show that is already set up, pumps the host's
 * queued jobs, compares the canvas before and after each job and keeps a copy. The tests then hold
 * those copies against the target image, other effects or other seeds. The last test goes without
 * a show and draws each effect directly, once through StepPainter and once as a whole.
 */
#include <doctest/doctest.h>

#include <cstring>
#include <set>
#include <string>

#include "transition/effect_table.h"
#include "transition/pic_show.h"
#include "transition/step_painter.h"
#include "transition/transition_fixtures.h"
#include "transition/transition_test_host.h"

using namespace ssaver;
using namespace ssaver::testing;

namespace {

constexpr std::uint32_t kColor = 0x00204080;

// Sizes for one run. The 30x16 picture leaves 11 and 13 pixels, so it starts at 5,6; the 50x34 one
// leaves -9 and -5, so it starts at -4,-2 and its edges are cut.
struct Layout {
    const char* name;
    int pictureWidth, pictureHeight;        // the new picture
    int backgroundWidth, backgroundHeight;  // its BgPicture (0: none)
};

// On a 41x29 area: centring offsets with odd differences, negative ones, none.
const Layout kLayouts[] = {
    {"smaller picture over a background", 30, 16, 35, 21},
    {"larger picture, cut evenly", 50, 34, 0, 0},
    {"picture filling the area", 41, 29, 0, 0},
    {"one-pixel picture", 1, 1, 39, 30},
};

// Runs a whole transition and checks every step on the way: what changed lies
// within the rectangles the step reported. Returns the canvases after each step.
std::vector<Frame> runChecked(PicShow& show, QueueHost& host) {
    std::vector<Frame> frames;
    bool done = false;
    show.setOnComplete([&] { done = true; });
    show.startTransition();
    host.pumpUntil([&] { return done; }, std::chrono::milliseconds(20000), [&](const std::function<void()>& job) {
        const Frame before = copyOf(show.canvas());
        host.invalidated.clear();
        job();
        // The job that completes the transition is neither checked nor kept, so 26 frames are the
        // starting one and 25 steps.
        if (done) return;
        Rect reported;
        // The rectangles are merged into one that encloses them all, so a change in a gap between
        // two of them passes.
        for (const Rect& r : host.invalidated) reported = unite(reported, r);
        const FrameView after = show.canvas();
        for (int y = 0; y < after.height; ++y)
            for (int x = 0; x < after.width; ++x) {
                const bool inside = x >= reported.left && x < reported.right && y >= reported.top && y < reported.bottom;
                if (!inside && after.row(y)[x] != before.row(y)[x]) {
                    // FAIL_CHECK does not stop the test; the return ends the scan at the first
                    // stray pixel and also leaves this frame out, so a count of the frames comes
                    // up short too.
                    FAIL_CHECK("pixel " << x << "," << y << " changed outside the reported rectangle");
                    return;
                }
            }
        frames.push_back(copyOf(after));
    });
    // Running out of time ends the test case here, before a caller indexes frames that are
    // missing.
    REQUIRE(done);
    return frames;
}

}  // namespace

TEST_CASE("Effects: every style ends exactly on the target, in 25 steps after the starting frame") {
    for (const Layout& layout : kLayouts) {
        CAPTURE(layout.name);
        const Bitmap old = patternPicture(41, 29, 7);
        const Bitmap background = layout.backgroundWidth ? patternPicture(layout.backgroundWidth, layout.backgroundHeight, 8) : Bitmap();
        const Bitmap picture = patternPicture(layout.pictureWidth, layout.pictureHeight, 9);
        const Bitmap expected = expectedImage(41, 29, kColor, background, picture);
        for (int style = 1; style <= 255; ++style) {
            CAPTURE(style);
            QueueHost host;
            FakeClock clock;
            PicShow show(host, clock);
            show.setColor(kColor);
            show.setPicture(old);
            show.setAreaSize(41, 29);  // paints the old picture
            show.setDelay(40);
            show.setBgPicture(background);
            show.setPicture(picture);
            show.setStyle(style);
            const std::vector<Frame> frames = runChecked(show, host);
            CHECK(frames.size() == 26);
            CHECK(samePixels(show.canvas(), expected));
        }
    }
}

TEST_CASE("Effects: the 127 effects are told apart by their frames at a quarter, half and three quarters") {
    std::set<std::string> seen;
    const Bitmap old = patternPicture(160, 120, 1);
    const Bitmap picture = patternPicture(160, 120, 2);
    for (int style = 1; style <= kEffectCount; ++style) {
        CAPTURE(style);
        const std::string name = effectForStyle(style)->name;
        CAPTURE(name);
        QueueHost host;
        FakeClock clock;
        PicShow show(host, clock);
        show.setColor(kColor);  // neither black nor white, the colours of other fades
        show.setPicture(old);
        show.setAreaSize(160, 120);
        show.setPicture(picture);
        show.setStyle(style);
        std::vector<Frame> frames = runChecked(show, host);
        REQUIRE(frames.size() == 26);
        // Halfway the picture is neither the old one nor the new one.
        CHECK_FALSE(samePixels(frames[12].view(), old));
        CHECK_FALSE(samePixels(frames[12].view(), picture));
        CHECK(samePixels(show.canvas(), picture));
        std::string key;
        // With 25 equal steps these are 24, 48 and 72 percent. Effects that happen to agree at one
        // moment still get different keys if they differ at another.
        for (int k : {6, 12, 18}) {
            const Frame& f = frames[k];
            // The length is given because pixel data can contain zero bytes, at which a plain C
            // string would end.
            key.append(reinterpret_cast<const char*>(f.data()), static_cast<std::size_t>(f.width()) * f.height() * 4);
        }
        CHECK(seen.insert(key).second);
    }
}

TEST_CASE("Effects: styles above 127 reuse the numbered ones; 0 has none") {
    CHECK(effectForStyle(0) == nullptr);
    // The numbers wrap after 127: 254 is 2 * 127 and lands on 127, and 255 starts again at 1.
    CHECK(effectForStyle(128) == effectForStyle(1));
    CHECK(effectForStyle(254) == effectForStyle(127));
    CHECK(effectForStyle(255) == effectForStyle(1));
    std::set<std::string> names;
    for (int style = 1; style <= kEffectCount; ++style) names.insert(effectForStyle(style)->name);
    CHECK(names.size() == kEffectCount);
}

TEST_CASE("Effects: random effects repeat for one seed and differ for another") {
    const Bitmap old = patternPicture(160, 120, 1);
    const Bitmap picture = patternPicture(160, 120, 2);
    // Each call builds a new host, clock and show, so the seed is the only thing that differs
    // between two runs.
    auto halfway = [&](std::uint32_t seed) {
        QueueHost host;
        FakeClock clock;
        PicShow show(host, clock);
        show.setPicture(old);
        show.setAreaSize(160, 120);
        show.setPicture(picture);
        show.setStyle(42);  // pixel dissolve
        show.setSeed(seed);
        return runChecked(show, host)[12];
    };
    CHECK(halfway(5) == halfway(5));
    CHECK_FALSE(halfway(5) == halfway(6));
}

TEST_CASE("Effects: drawing in two bands of rows on two threads gives the frames of one band") {
    // 97x71: the bands split at row 32, inside the picture and not at its middle.
    const int w = 97, h = 71;
    Frame from = patternFrame(w, h, 1);
    Frame to = patternFrame(w, h, 2);
    for (int style = 1; style <= kEffectCount; ++style) {
        const Effect& effect = *effectForStyle(style);
        const std::string name = effect.name;
        CAPTURE(name);
        EffectScratch scratch;
        scratch.reset(w, h, 3, kColor);
        if (effect.prepare) effect.prepare(scratch);
        StepPainter painter;
        painter.prepare(w, h);
        // Both canvases start from the old picture and are carried from step to step, since a step
        // is given the previous progress and may draw only what changed since.
        Frame split = from;
        Frame single = from;
        for (int progress = 4; progress <= 100; progress += 4) {
            painter.draw(effect, split.view(), from.view(), to.view(), progress, progress - 4, scratch);
            effect.draw(EffectFrame::whole(single.view(), from.view(), to.view(), progress, progress - 4, scratch));
            if (!(split == single)) {
                FAIL_CHECK("frames differ at progress " << progress);
                // Leaves this effect only; its later steps would build on frames that already
                // differ.
                break;
            }
        }
    }
}
