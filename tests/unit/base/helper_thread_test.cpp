#include "base/helper_thread.h"

#include <doctest/doctest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

using namespace ssaver;

namespace {

// Each half writes its own plain (not atomic) result, which the caller must see
// once runHalves returns.
struct Work {
    std::chrono::microseconds helperDelay{0};
    int done[2] = {0, 0};
    std::thread::id ranOn[2];
};

void doHalf(void* context, int half) {
    auto* work = static_cast<Work*>(context);
    if (half == 1) std::this_thread::sleep_for(work->helperDelay);
    work->ranOn[half] = std::this_thread::get_id();
    work->done[half] += 1;
}

}  // namespace

TEST_CASE("runHalves returns only when both halves are done, however long the helper's half takes") {
    struct Case {
        const char* name;
        std::chrono::microseconds helperDelay;
    };
    const Case cases[] = {
        {"helper's half at once", std::chrono::microseconds(0)},
        {"helper's half within the caller's spin", std::chrono::microseconds(50)},
        {"helper's half outlasting the caller's spin", std::chrono::microseconds(5000)},
    };
    HelperThread helper;
    helper.start();
    REQUIRE(helper.running());
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // Many pieces in a row: a wake-up lost between the two threads shows as a hang.
        for (int piece = 0; piece < 20; ++piece) {
            Work work;
            work.helperDelay = c.helperDelay;
            helper.runHalves(doHalf, &work);
            CHECK(work.done[0] == 1);
            CHECK(work.done[1] == 1);
            CHECK(work.ranOn[0] == std::this_thread::get_id());
            CHECK(work.ranOn[1] != std::this_thread::get_id());
        }
    }
}

TEST_CASE("without a running helper the caller does both halves") {
    HelperThread helper;
    Work work;
    helper.runHalves(doHalf, &work);
    CHECK(work.done[0] == 1);
    CHECK(work.done[1] == 1);
    CHECK(work.ranOn[1] == std::this_thread::get_id());
}

TEST_CASE("a half that raises reaches the caller only once both halves are done") {
    // The helper's half works on the caller's stack: the caller must not leave
    // runHalves, not even by an exception, while it still runs.
    struct Case {
        const char* name;
        int raisingHalf;
    };
    const Case cases[] = {{"the caller's half raises at once", 0}, {"the helper's half raises", 1}};
    HelperThread helper;
    helper.start();
    REQUIRE(helper.running());
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        struct Raising {
            int raisingHalf;
            std::atomic<int> done[2] = {0, 0};
        } raising{c.raisingHalf};
        int doneWhenRaised[2] = {-1, -1};
        try {
            helper.runHalves(
                [](void* context, int half) {
                    auto* r = static_cast<Raising*>(context);
                    // The other half takes long enough to be still running.
                    if (half != r->raisingHalf) std::this_thread::sleep_for(std::chrono::milliseconds(30));
                    r->done[half] = 1;
                    if (half == r->raisingHalf) throw std::runtime_error("half failed");
                },
                &raising);
        } catch (const std::runtime_error& e) {
            CHECK(std::string(e.what()) == "half failed");
            doneWhenRaised[0] = raising.done[0];
            doneWhenRaised[1] = raising.done[1];
        }
        CHECK(doneWhenRaised[0] == 1);
        CHECK(doneWhenRaised[1] == 1);
        // The helper takes the next piece as before.
        Work work;
        helper.runHalves(doHalf, &work);
        CHECK(work.done[0] == 1);
        CHECK(work.done[1] == 1);
    }
}
