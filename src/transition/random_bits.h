#pragma once
// Cheap, well-mixed pseudo-random numbers for effects that must look random yet
// repeat exactly for the same seed.
#include <cstdint>
#include <vector>

namespace ssaver {

// A 32-bit hash of two coordinates and a seed (every bit depends on every input bit).
inline std::uint32_t mixBits(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint64_t h = (static_cast<std::uint64_t>(x) << 32 | y) ^ (static_cast<std::uint64_t>(seed) * 0x9E3779B97F4A7C15ull);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

// ranks[i] = the place of item i in a random order of `count` items (a permutation).
inline void randomRanks(std::vector<std::uint32_t>& ranks, std::size_t count, std::uint32_t seed) {
    ranks.resize(count);
    for (std::size_t i = 0; i < count; ++i) ranks[i] = static_cast<std::uint32_t>(i);
    for (std::size_t i = count; i > 1; --i) {
        const std::size_t j = mixBits(static_cast<std::uint32_t>(i), 0x5EED, seed) % i;
        std::swap(ranks[i - 1], ranks[j]);
    }
}

}  // namespace ssaver
