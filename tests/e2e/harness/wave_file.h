#pragma once
// RIFF WAVE files for the tests' music: 16-bit PCM from samples held in memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// The file of `interleaved` samples (left first when there are two channels).
inline std::string waveFile(const std::vector<std::int16_t>& interleaved, int channels, int sampleRate) {
    const auto put = [](std::string& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const auto frameBytes = static_cast<std::uint32_t>(channels) * 2;
    const auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    std::string out = "RIFF";
    put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, static_cast<std::uint32_t>(channels), 2);
    put(out, static_cast<std::uint32_t>(sampleRate), 4);
    put(out, static_cast<std::uint32_t>(sampleRate) * frameBytes, 4);  // bytes per second
    put(out, frameBytes, 2);
    put(out, 16, 2);  // bits per sample
    out += "data";
    put(out, dataBytes, 4);
    out.reserve(out.size() + dataBytes);
    for (std::int16_t s : interleaved) put(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

}  // namespace e2e
