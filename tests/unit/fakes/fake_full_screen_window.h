#pragma once
// A FullScreenWindow that records what the show does to it: position and
// bounds, cover windows, the caption strip and colours, and the one-time steps
// in order in `log`. It owns the show's three timers. Messages put in `pending`
// are taken by the next processMessages and, once the input filter has been
// installed, each passes through `filter` before it is "dispatched" to
// `dispatched`, so an ask step that processes messages re-enters the filter as
// on the system.
#include "fakes/fake_timer.h"
#include "show/show_controller.h"
#include "show/input_watch.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace ssaver::testing {

struct CoverWindow {
    Rect bounds;
    std::uint32_t color = 0;
};

class FakeFullScreenWindow : public FullScreenWindow {
public:
    static constexpr std::uintptr_t kHandle = 0x1234;

    FakeFullScreenWindow() = default;
    // A window whose show was started with `playing`.
    explicit FakeFullScreenWindow(ShowRunOptions playing)
        : services{fakeCloseTimer, fakeTransitionTimer, fakeLoopTimer, playing} {}

    void moveTo(int left, int top) override {
        bounds = {left, top, left + bounds.width(), top + bounds.height()};
        log.push_back("MoveTo");
    }
    void setShowBounds(const Rect& r) override {
        bounds = r;
        log.push_back("SetBounds");
    }
    void createCoverWindow(const Rect& r, std::uint32_t color) override { covers.push_back({r, color}); }
    void alignPictureArea() override { log.push_back("AlignPicShow"); }

    void processMessages() override {
        ++processCalls;
        while (!pending.empty()) {
            QueuedMessage message = pending.front();
            pending.pop_front();
            deliver(message);
        }
    }
    // One message taken from the queue: filtered when the filter is installed,
    // then dispatched. Returns it as it was dispatched.
    QueuedMessage deliver(QueuedMessage message) {
        if (filterInstalled && filter) filter(message);
        dispatched.push_back(message);
        return message;
    }

    void setBackgroundColor(std::uint32_t color) override { backgroundColor = color; }
    bool stripVisible() override { return stripShown; }
    void setStripVisible(bool visible) override { stripShown = visible; }
    void setStripColor(std::uint32_t color) override { stripColor = color; }
    void setStripTextColor(std::uint32_t color) override { stripTextColor = color; }
    void setStripText(const std::string& text) override {
        stripText = text;
        log.push_back("SetStripText");
    }
    void raiseApplication() override { log.push_back("RaiseApplication"); }
    void installInputFilter() override {
        filterInstalled = true;
        log.push_back("InstallInputFilter");
    }
    void close() override { log.push_back("Close"); }
    void seedRandom() override { ++seeds; }
    std::uintptr_t handle() override { return kHandle; }

    // The designed place and size: client area 335 x 175 at 293, 250.
    Rect bounds{293, 250, 293 + 335, 250 + 175};
    std::vector<CoverWindow> covers;
    // The designed colours: black background and strip, white strip text, strip hidden.
    std::uint32_t backgroundColor = 0;
    bool stripShown = false;
    std::uint32_t stripColor = 0;
    std::uint32_t stripTextColor = 0xFFFFFF;
    std::string stripText;

    FakeTimer fakeCloseTimer{100};
    FakeTimer fakeTransitionTimer{0};
    FakeTimer fakeLoopTimer{500};
    // What the show's parts share, owned by the window as the Win32 show window does.
    ShowServices services{fakeCloseTimer, fakeTransitionTimer, fakeLoopTimer};

    bool filterInstalled = false;
    std::function<void(QueuedMessage&)> filter;
    std::deque<QueuedMessage> pending;
    std::vector<QueuedMessage> dispatched;

    std::vector<std::string> log;
    int processCalls = 0;
    int seeds = 0;
};

}  // namespace ssaver::testing
