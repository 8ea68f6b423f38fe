#include <doctest/doctest.h>

#include <thread>

namespace {

// 2^53 + 1 is no double: rounded to double the 1 is lost, but kept in a register
// of the x87 at its 64-bit precision it survives. The effects' maps and the
// resampler's taps compare such sums against thresholds, so a build whose x87
// carries the extra bits draws other pixels than the builds that use SSE.
double sumWithoutTheLostOne() {
    volatile double big = 9007199254740992.0;  // 2^53
    volatile double one = 1.0;
    const double a = big;
    const double b = one;
    return (a + b) - a;
}

}  // namespace

TEST_CASE("doubles are rounded to double at every step, on the main thread and on a worker thread") {
    CHECK(sumWithoutTheLostOne() == 0.0);
    double onWorker = -1;
    std::thread([&onWorker] { onWorker = sumWithoutTheLostOne(); }).join();
    CHECK(onWorker == 0.0);
}
