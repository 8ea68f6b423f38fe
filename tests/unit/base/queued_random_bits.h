#pragma once
// A stand-in for the system's random generator that answers the bits a test
// queued, in order: a temporary name made of them is one the test can guess,
// so it can put something in its way first.
#include <cstdint>
#include <deque>

namespace ssaver::test {

inline std::deque<std::uint64_t> queuedBits;

inline std::uint64_t nextQueuedBits() {
    const std::uint64_t bits = queuedBits.front();
    queuedBits.pop_front();
    return bits;
}

}  // namespace ssaver::test
