/*
 * Records what the null sink plays through a Unix script, and supplies the tone and the arithmetic
 * to judge the recording. The script's raw bytes become interleaved 16-bit samples, and its stream
 * list is kept as text to be searched for a playing application. One channel's samples can then be
 * reduced to RMS levels per window, and those to a median that a few odd windows hardly move.
 */
#include "harness/sound_capture.h"

#include "harness/harness.h"
#include "harness/unix_program.h"
#include "harness/wave_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace e2e {

SinkRecording recordSink(double seconds) {
    const TempFolder folder("sink");
    const std::string raw = folder.file("sink.raw");
    char secondsText[32];
    std::snprintf(secondsText, sizeof secondsText, "%.3f", seconds);
    std::string arguments = "\"";
    arguments += unixPathOf(raw);
    arguments += "\" ";
    arguments += secondsText;
    startUnixProgram(sourceRoot() + "/scripts/lib/record-sink.sh", arguments);
    // The recorder takes a count of samples, however late it starts, and gives
    // up after 3 * seconds + 10 s of its own; then it hands over its files.
    if (!waitFor([&] { return exists(raw); }, static_cast<int>(seconds * 3000) + 15000)) {
        // The log goes into the message now, since `folder` goes out of scope with the throw.
        const std::string log = exists(raw + ".log") ? readBytes(raw + ".log") : "(no log)";
        throw std::runtime_error("the null sink's recorder wrote nothing: " + log);
    }
    SinkRecording recording;
    const std::string bytes = readBytes(raw);
    // Two bytes a sample; an odd last byte is dropped, so 7 bytes give 3 samples.
    recording.samples.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < recording.samples.size(); ++i) {
        const auto lo = static_cast<std::uint8_t>(bytes[2 * i]), hi = static_cast<std::uint8_t>(bytes[2 * i + 1]);
        // Low byte first, joined as unsigned and only then taken as signed: the bytes 00 80 make
        // 0x8000, which is -32768.
        recording.samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    }
    recording.streams = readBytes(raw + ".streams");
    return recording;
}

bool streamPlaying(const std::string& streams, const std::string& applicationName) {
    const std::string header = "Sink Input #";
    const std::string name = "application.name = \"" + applicationName + "\"";
    for (std::size_t at = streams.find(header); at != std::string::npos;) {
        const std::size_t next = streams.find(header, at + header.size());
        // One stream's text, from its header to the next or to the end, so the name and the cork
        // state must belong to the same stream.
        const std::string block = streams.substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (block.find(name) != std::string::npos && block.find("Corked: no") != std::string::npos) return true;
        at = next;
    }
    return false;
}

std::vector<std::int16_t> toneSamples(double hz, int amplitude, std::size_t count) {
    constexpr double kPi = 3.14159265358979323846;
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * kPi * hz * i / kSampleRate)));
    return samples;
}

std::string toneWav(double hz, int amplitude, double seconds) {
    const std::vector<std::int16_t> tone = toneSamples(hz, amplitude, static_cast<std::size_t>(seconds * kSampleRate));
    std::vector<std::int16_t> frames;
    frames.reserve(tone.size() * kChannels);
    // Each sample is repeated for every channel: 5, 9 becomes 5, 5, 9, 9.
    for (std::int16_t s : tone) frames.insert(frames.end(), kChannels, s);
    return waveFile(frames, kChannels, kSampleRate);
}

std::vector<double> windowLevels(const std::vector<std::int16_t>& interleaved, int channels, int channel,
                                 std::size_t window) {
    std::vector<double> levels;
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    // A window of 0 yields no levels; without that test `start` would never advance. Ten frames
    // with a window of 4 give two levels.
    for (std::size_t start = 0; window > 0 && start + window <= frames; start += window) {
        double sum = 0;
        for (std::size_t i = start; i < start + window; ++i) {
            const double s = interleaved[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
            sum += s * s;
        }
        // Over whole periods a sine's level is its peak divided by the square root of 2: a peak of
        // 10000 gives about 7071.
        levels.push_back(std::sqrt(sum / static_cast<double>(window)));
    }
    return levels;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const std::size_t mid = values.size() / 2;
    // Puts the element of rank `mid` in place with nothing greater before it, so the largest of
    // the front part is the lower middle. For 4, 1, 3, 2 the upper is 3, the lower 2 and the
    // median 2.5.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    if (values.size() % 2 == 1) return values[mid];
    const double upper = values[mid];
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2;
}

}  // namespace e2e
