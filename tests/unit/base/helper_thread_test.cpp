#include "base/helper_thread.h"

#include <doctest/doctest.h>

#include <chrono>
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
        CAPTURE(c.name);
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
