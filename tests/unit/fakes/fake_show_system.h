#pragma once
// A ShowSystem that behaves as the system does for what the show relies on: a
// cursor display counter that moves by one per showCursor call and returns the
// new count, a primary screen whose size follows successful display-mode
// changes, monitors and the virtual screen around them (a mode change resizes
// the primary monitor and moves the monitors beyond its right or bottom edge
// with that edge, as the system keeps them adjacent), the screen-saver-running
// flag and the taskbar. Every call that changes something is recorded, so tests
// can also check what was never touched. A display-mode change can be refused
// call by call through `changeAnswers`.
#include "show/show_system.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace ssaver::testing {

class FakeShowSystem : public ShowSystem {
public:
    // A cursor loop that runs this long has run away; it fails the test instead of hanging.
    static constexpr int kRunawayCursorCalls = 10000;

    explicit FakeShowSystem(int cursorStart = 0) : cursorCounter(cursorStart) {}

    int screenWidth() override { return static_cast<int>(mode.width); }
    int screenHeight() override { return static_cast<int>(mode.height); }
    // The bounding box of all monitors, as SM_CXVIRTUALSCREEN / SM_CYVIRTUALSCREEN.
    int virtualScreenWidth() override { return bounding().width(); }
    int virtualScreenHeight() override { return bounding().height(); }
    std::vector<Rect> monitors() override { return monitorList; }

    DisplayMode currentDisplayMode() override { return mode; }
    // Answers from `changeAnswers` in order, true once they run out. A change
    // that succeeds puts the new size (and depth and rate where given) in force
    // and lays the monitors out again around the primary's new size.
    bool changeDisplayMode(const DisplayMode& requested) override {
        modeChanges.push_back(requested);
        bool accepted = true;
        if (!changeAnswers.empty()) {
            accepted = changeAnswers.front();
            changeAnswers.pop_front();
        }
        if (!accepted) return false;
        resizePrimary(static_cast<int>(requested.width), static_cast<int>(requested.height));
        mode.width = requested.width;
        mode.height = requested.height;
        if (requested.fields & kDmBitsPerPel) mode.bitsPerPixel = requested.bitsPerPixel;
        if (requested.fields & kDmDisplayFrequency) mode.frequency = requested.frequency;
        return true;
    }

    void setScreenSaverRunning(bool running) override {
        screenSaverRunningCalls.push_back(running);
        screenSaverRunning = running;
    }

    int showCursor(bool show) override {
        if (++showCursorCalls > kRunawayCursorCalls)
            throw std::string("showCursor called without end");  // not a std::exception: nothing swallows it
        cursorCounter += show ? 1 : -1;
        return cursorCounter;
    }

    void showTaskbar(bool show) override {
        taskbarCalls.push_back(show);
        taskbarVisible = show;
    }

    // The primary display in force: 1280 x 1024, 32 bits, 75 Hz.
    DisplayMode mode{1280, 1024, 32, 75, kDmBitsPerPel | kDmPelsWidth | kDmPelsHeight | kDmDisplayFrequency};
    std::vector<Rect> monitorList = std::vector<Rect>(1, Rect{0, 0, 1280, 1024});  // the primary alone
    std::deque<bool> changeAnswers;
    std::vector<DisplayMode> modeChanges;

    int cursorCounter;
    int showCursorCalls = 0;

    bool screenSaverRunning = false;
    std::vector<bool> screenSaverRunningCalls;
    bool taskbarVisible = true;
    std::vector<bool> taskbarCalls;

private:
    // The primary monitor is the one at the origin (a mirror of it there too).
    // Monitors that began at or beyond its old right or bottom edge keep
    // touching it; those left of or above it stay where they are.
    void resizePrimary(int width, int height) {
        const int oldRight = static_cast<int>(mode.width), oldBottom = static_cast<int>(mode.height);
        const int dx = width - oldRight, dy = height - oldBottom;
        for (Rect& m : monitorList) {
            if (m.left == 0 && m.top == 0) {
                m.right = width;
                m.bottom = height;
                continue;
            }
            if (m.left >= oldRight) {
                m.left += dx;
                m.right += dx;
            }
            if (m.top >= oldBottom) {
                m.top += dy;
                m.bottom += dy;
            }
        }
    }

    Rect bounding() const {
        if (monitorList.empty()) return {};
        Rect box = monitorList.front();
        for (const Rect& m : monitorList) {
            box.left = std::min(box.left, m.left);
            box.top = std::min(box.top, m.top);
            box.right = std::max(box.right, m.right);
            box.bottom = std::max(box.bottom, m.bottom);
        }
        return box;
    }
};

}  // namespace ssaver::testing
