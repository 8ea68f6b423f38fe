#pragma once
// A mixer that behaves as the system's does for what the show relies on: a
// device count, a device 0 that may fail to open (then it has no lines), and
// destination lines with or without a volume control (one value for all channels
// or one per channel) and a mute control. Source lines are not modelled.
#include "devices/audio_mixer.h"

#include <cstddef>
#include <vector>

namespace ssaver::testing {

struct FakeMixerLine {
    bool hasVolume = true;
    bool uniform = true;  // one value for all channels, kept in `left`
    int left = 65535;
    int right = 65535;
    bool hasMute = true;
    int mute = 0;
    // What the line keeps of a written level; none keeps it exactly. 32-bit
    // Wine's mixer, for one, loses a step on most writes.
    int (*keeps)(int written) = nullptr;
};

class FakeAudioMixer : public AudioMixer {
public:
    // A device that opens, with a "Master Volume" destination like the system's.
    FakeAudioMixer() : destinations_{FakeMixerLine{}} {}
    FakeAudioMixer(int deviceCount, bool deviceOpens, std::vector<FakeMixerLine> destinations)
        : deviceCount_(deviceCount), deviceOpens_(deviceOpens), destinations_(std::move(destinations)) {}

    int deviceCount() const override { return deviceCount_; }
    int destinationCount() const override {
        return deviceCount_ > 0 && deviceOpens_ ? static_cast<int>(destinations_.size()) : 0;
    }

    void getVolume(int destination, int line, int& left, int& right, int& mute) const override {
        ++reads;
        left = right = mute = -1;
        int index = indexOf(destination, line);
        if (index < 0) return;
        const FakeMixerLine& l = destinations_[static_cast<std::size_t>(index)];
        if (l.hasVolume) {
            left = l.left;
            right = l.uniform ? l.left : l.right;
        }
        if (l.hasMute) mute = l.mute;
    }

    void setVolume(int destination, int line, int left, int right, int mute) override {
        ++writes;
        int index = indexOf(destination, line);
        if (index < 0) return;
        FakeMixerLine& l = destinations_[static_cast<std::size_t>(index)];
        if (left != -1 && l.hasVolume) {
            if (right == -1) right = left;
            l.left = l.keeps ? l.keeps(left) : left;
            if (!l.uniform) l.right = l.keeps ? l.keeps(right) : right;
        }
        if (mute != -1 && l.hasMute) l.mute = mute;
    }

    FakeMixerLine& master() { return destinations_.at(0); }

    mutable int reads = 0;
    int writes = 0;

private:
    // The destination's index, or -1 when the line is missing.
    int indexOf(int destination, int line) const {
        if (line != -1 || destination < 0 || destination >= destinationCount()) return -1;
        return destination;
    }

    int deviceCount_ = 1;
    bool deviceOpens_ = true;
    std::vector<FakeMixerLine> destinations_;
};

}  // namespace ssaver::testing
