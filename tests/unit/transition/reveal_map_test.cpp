#include "transition/reveal_map.h"

#include <doctest/doctest.h>

#include <mutex>
#include <set>
#include <thread>

using namespace ssaver;

TEST_CASE("Reveal map: fills on a helper thread only while one is lent to it") {
    // The map moves between threads with its scratch; a helper it kept after
    // the loan would be driven from the next thread that fills it.
    HelperThread helper;
    helper.start();
    REQUIRE(helper.running());
    RevealMap map;
    map.resize(8, 64);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    const auto recordThread = [&](int, int) {
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
        return 0.5;
    };
    {
        const RevealMap::HelperLoan loan(map, &helper);
        map.fill(recordThread);
    }
    CHECK(threads.size() == 2);
    threads.clear();
    map.fill(recordThread);
    CHECK(threads == std::set<std::thread::id>{std::this_thread::get_id()});
}
