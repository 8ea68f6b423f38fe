// The show's sound modes as the sound card plays them. Slide 1's music is a
// steady 1 kHz tone that the test writes; what reaches the private desktop's
// null sink while the show runs is recorded outside Wine and measured.
//
// Why by ear: Wine 8 keeps the winmm master level per process, so no other
// process can read the level the show set (each process reads its own, 65535
// and unmuted at its start). Wine applies that level itself, multiplying each
// sample by level / 65535 before the sound server gets it, and the server's own
// volume of the stream stays at 100% and unmuted whatever the show does. Checked
// here: a tone of peak 16384 came out with peaks of 12288, 8192, 7500 and 4096
// at the levels 49152, 32768, 30000 and 16384, and as exact zeros at level 0 and
// when muted, while pactl showed the stream at 100% and unmuted throughout.
// So the tone's level in the recording over its level in the file is the show's
// master level over 65535.
//
// What this cannot show: a muted line and a line at level 0 both give exact
// zeros, and the server never sees Wine's mute, so mode 0's "unmuted" and mode
// 2's "mute switched off" (a Wine process starts unmuted) are proven by the
// in-process Wine tests of the mixer (tests/win32/audio_test.cpp), not here.
// What is shown of mode 0 is that the show's music stream plays while the sound
// card gets nothing but zeros.
#include "harness/harness.h"
#include "harness/show_driver.h"
#include "harness/sound_capture.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace e2e;

namespace {

constexpr double kToneHz = 1000;
constexpr int kToneAmplitude = 16000;
// Ten periods of the tone: every window of steady tone holds the same samples,
// so it has exactly the tone's RMS wherever it starts.
constexpr std::size_t kWindow = kSampleRate / 100;
constexpr int kFullLevel = 65535;

// Tolerance on a window's RMS: one sample step. Wine writes whole samples, and
// moving every sample of a window by less than one step moves its RMS by less
// than one step (the RMS is a norm). Wine truncates toward zero, so the tone at
// level 30000 comes out 0.49 step under the exact product (5178.607 against
// 5179.096, just what truncating each sample times 30000/65535 gives). The
// measured spread adds nothing: in 13 runs of the four shows every median was
// the same to 0.001 step. One step at this amplitude is a master level error of
// about 6 in 65535.
constexpr double kToleranceSteps = 1.0;

// The RMS of the tone in the file: one window of its samples.
double toneRms() {
    const std::vector<std::int16_t> one = toneSamples(kToneHz, kToneAmplitude, kWindow);
    return windowLevels(one, 1, 0, kWindow).front();
}

// The level one channel of the recording holds: the median of its windows. On a
// loaded machine the sound server now and then gets a gap (up to 11 windows in
// about 270 were quieter in the measured runs); a gap only makes a window quieter, and
// the median passes over them as long as most windows are whole.
double heardLevel(const SinkRecording& recording, int channel) {
    return median(windowLevels(recording.samples, kChannels, channel, kWindow));
}

// Windows more than a step quieter than `heard`: the gaps the median passed over.
std::size_t quieterWindows(const SinkRecording& recording, int channel, double heard) {
    const std::vector<double> levels = windowLevels(recording.samples, kChannels, channel, kWindow);
    return static_cast<std::size_t>(
        std::count_if(levels.begin(), levels.end(), [&](double l) { return l < heard - kToleranceSteps; }));
}

// The first slide starts its music as the show's window comes up, and how soon
// the sound server plays it is the machine's pace: the recording starts once the
// show's stream is seen playing, so that it holds the music from its start.
bool waitForShowMusic() {
    return waitFor([] { return streamPlaying(recordSink(0.1).streams, "ssaver"); }, 20000);
}

}  // namespace

TEST_CASE("sound modes as the sound card plays them while the show runs") {
    struct Case {
        const char* what;
        const char* mode;
        const char* storedVolume;  // the ini's Volume, or nullptr for none
        int level;                 // the master level the tone must be heard at
    };
    const Case cases[] = {
        {"mode 0 is silent, whatever the stored volume", "0", "30000", 0},
        {"mode 1 leaves the process's level alone and ignores the stored volume", "1", "30000", kFullLevel},
        {"mode 2 without a stored volume keeps the level and is not muted", "2", nullptr, kFullLevel},
        {"mode 7 plays at the stored volume 30000", "7", "30000", 30000},
    };
    const double fileRms = toneRms();
    for (const Case& c : cases) {
        INFO(c.what);
        SaverInstall saver;
        DataFolder data;
        data.writeShowSettings({{24, c.mode}});
        data.writeSolidBitmap(1, 64, 48, 0x0000FF);
        // Longer than the show runs here; the loop keeps the tone going on a slow machine.
        writeBytes(data.file("tone.wav"), toneWav(kToneHz, kToneAmplitude, 30));
        data.writeDescriptor(1, {"60", "128", "40", "tone.wav", "True"});
        std::map<std::string, std::string> ini{{"Path", data.path()}};
        if (c.storedVolume) ini["Volume"] = c.storedVolume;
        saver.writeIni(ini);

        RunningSaver run(saver.exePath(), "/s");
        REQUIRE(waitForShowWindow(run) != nullptr);
        REQUIRE(waitForShowMusic());
        const SinkRecording recording = recordSink(3);
        CHECK(run.running());
        pressKey('Q');
        CHECK(run.waitExit(8000).has_value());

        // The music comes from the show: its stream plays while the card is recorded.
        CHECK(streamPlaying(recording.streams, "ssaver"));
        REQUIRE(recording.frames() >= 2 * kSampleRate);
        const double expected = fileRms * c.level / kFullLevel;
        if (c.level == 0) {
            // Level 0 is a factor of 0: nothing but zeros, not merely quiet.
            const auto sounding = std::count_if(recording.samples.begin(), recording.samples.end(),
                                                [](std::int16_t s) { return s != 0; });
            CHECK(sounding == 0);
        }
        for (int channel = 0; channel < kChannels; ++channel) {
            CAPTURE(channel);
            const double heard = heardLevel(recording, channel);
            std::printf("sound mode %s, channel %d: tone RMS %.3f, expected %.3f (level %d), %zu of %zu windows quieter\n",
                        c.mode, channel, heard, expected, c.level, quieterWindows(recording, channel, heard),
                        recording.frames() / kWindow);
            CHECK(std::fabs(heard - expected) <= kToleranceSteps);
        }
    }
}
