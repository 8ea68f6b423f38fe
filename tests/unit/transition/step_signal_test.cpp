#include <doctest/doctest.h>

#include <chrono>
#include <thread>

#include "transition/step_signal.h"

using namespace ssaver;
using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST_CASE("a step's sleep never ends before its deadline") {
    // A step's delay is the least time to the next one: waking early would
    // shorten it. Deadlines inside and beyond the last stretch that is yielded.
    for (const microseconds ahead : {microseconds(0), microseconds(500), microseconds(1900), microseconds(2100),
                                     microseconds(10000), microseconds(-3000)}) {
        CAPTURE(ahead.count());
        StepSignal signal;
        const auto deadline = Clock::now() + ahead;
        CHECK(signal.sleepUntil(deadline));
        CHECK(Clock::now() >= deadline);
    }
}

TEST_CASE("a cancelled transition ends a step's sleep and every later wait") {
    StepSignal signal;
    const auto began = Clock::now();
    std::thread gui([&] {
        std::this_thread::sleep_for(milliseconds(5));
        signal.cancel();
    });
    CHECK_FALSE(signal.sleepUntil(began + std::chrono::seconds(30)));
    gui.join();
    CHECK(Clock::now() - began < std::chrono::seconds(10));
    // Also a sleep that would be spent yielding alone, and a wait for a step.
    CHECK_FALSE(signal.sleepUntil(Clock::now() + microseconds(1000)));
    CHECK_FALSE(signal.waitDrawn(0));
}

TEST_CASE("a step's wait ends when that step or a later one is drawn") {
    StepSignal signal;
    std::thread gui([&] {
        std::this_thread::sleep_for(milliseconds(5));
        signal.markDrawn(3);
    });
    CHECK(signal.waitDrawn(3));
    gui.join();
    CHECK(signal.waitDrawn(2));
}
