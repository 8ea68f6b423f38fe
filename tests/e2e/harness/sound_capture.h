#pragma once
// What the private desktop's sound card really plays: the sound server's null
// sink recorded from outside Wine while a show runs, a tone for the show to play,
// and the level of a tone in a recording.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// The one sample format of the tones and the recordings: 16-bit stereo.
constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;

// A stretch of the null sink's monitor, with the sound server's playing streams
// ("pactl list sink-inputs") as they were halfway through it.
struct SinkRecording {
    std::vector<std::int16_t> samples;  // interleaved, left first
    std::string streams;
    std::size_t frames() const { return samples.size() / kChannels; }
};

// Records `seconds` of the null sink's samples (a count of samples, so that a
// recorder that starts late still brings the whole length). The recorder (scripts/lib/record-sink.sh)
// is a Unix program that Wine starts on the test's behalf; Wine hands back no
// process for it, so the recording is awaited as its finished file. Raises
// std::runtime_error with the recorder's own log when none comes.
SinkRecording recordSink(double seconds);

// Whether `streams` (a SinkRecording's) lists a stream of the application of that
// name (Wine names a program's stream after its version resource's product name)
// that the sound server is playing, not corked.
bool streamPlaying(const std::string& streams, const std::string& applicationName);

// A RIFF WAVE file of a sine tone of `hz` with the peak `amplitude` on both
// channels, `seconds` long, in the sample format above.
std::string toneWav(double hz, int amplitude, double seconds);

// The tone's samples as toneWav writes them (one channel).
std::vector<std::int16_t> toneSamples(double hz, int amplitude, std::size_t count);

// The RMS of each run of `window` consecutive frames of one channel; a trailing
// part shorter than a window is left out.
std::vector<double> windowLevels(const std::vector<std::int16_t>& interleaved, int channels, int channel,
                                 std::size_t window);

// The median of `values` (the mean of the middle two for an even count); 0 when empty.
double median(std::vector<double> values);

}  // namespace e2e
