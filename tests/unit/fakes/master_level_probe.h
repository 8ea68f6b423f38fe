#pragma once
// What a test may expect of the master volume after our code writes a level.
//
// The system does not always keep a written level: Wine's 64-bit mixer gives
// 30000 back as 29999 once and then keeps it, its 32-bit mixer loses one step
// on most writes (40000, then 39999, 39998... when each read is written back).
// A test therefore compares twice: the level our code wrote with the level it
// should have written (exactly), and the system's level with what the system
// itself makes of that write, measured on the same mixer.
#include "devices/audio_mixer.h"
#include "show/music_and_volume.h"

#include <vector>

namespace ssaver::testing {

// Passes every call to the mixer below and remembers the levels written to the
// master line (device 0's destination 0 itself), in order.
class RecordingMixer : public AudioMixer {
public:
    explicit RecordingMixer(AudioMixer& inner) : inner_(inner) {}

    int deviceCount() const override { return inner_.deviceCount(); }
    int destinationCount() const override { return inner_.destinationCount(); }
    void getVolume(int destination, int line, int& left, int& right, int& mute) const override {
        inner_.getVolume(destination, line, left, right, mute);
    }
    void setVolume(int destination, int line, int left, int right, int mute) override {
        if (destination == 0 && line == -1 && left != -1) levelsWritten.push_back(left);
        inner_.setVolume(destination, line, left, right, mute);
    }

    // The last level written, or -1 when none was.
    int lastLevelWritten() const { return levelsWritten.empty() ? -1 : levelsWritten.back(); }

    std::vector<int> levelsWritten;

private:
    AudioMixer& inner_;
};

// The level the master line reads after `value` is written to it. It is a
// write: call it before a test sets up its start, or after its last reading.
inline int settledMasterLevel(AudioMixer& mixer, int value) {
    setMasterVolume(mixer, value);
    return getMasterVolume(mixer);
}

// One master-volume write of our code, judged: `written` must be `wanted`, and
// the line must read `settled`, what the system makes of that write.
struct LevelWrite {
    int written = -1;  // the last level our code wrote; -1 for none
    int wanted = -1;   // the level it should have written; -1 for none
    int reads = -1;    // the level the line reads now
    int settled = -1;  // what the line reads after `written` is written again
    bool ok() const { return written == wanted && reads == settled; }
};

// Judges the last write recorded, reading the line through `probe`. When a
// write was made, the same write is repeated to learn what the system makes of
// it; that leaves the line as our code left it, so the test may go on.
inline LevelWrite judgeLastWrite(const RecordingMixer& recorded, AudioMixer& probe, int wanted) {
    LevelWrite judged;
    judged.written = recorded.lastLevelWritten();
    judged.wanted = wanted;
    judged.reads = getMasterVolume(probe);
    judged.settled = judged.written == -1 ? judged.reads : settledMasterLevel(probe, judged.written);
    return judged;
}

}  // namespace ssaver::testing
