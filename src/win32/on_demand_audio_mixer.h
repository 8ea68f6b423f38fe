#pragma once
// The show's audio mixer, made on its first use. A show that leaves the master
// volume alone never asks the mixer anything, and so never waits for the
// system to load its sound drivers and enumerate the device while the show is
// starting. Used on the GUI thread only, like the mixer it makes.
#include "devices/audio_mixer.h"
#include "win32/win32_audio_mixer.h"

#include <memory>

namespace ssaver::win32 {

class OnDemandAudioMixer : public AudioMixer {
public:
    int deviceCount() const override { return mixer().deviceCount(); }
    int destinationCount() const override { return mixer().destinationCount(); }
    void getVolume(int destination, int line, int& left, int& right, int& mute) const override {
        mixer().getVolume(destination, line, left, right, mute);
    }
    void setVolume(int destination, int line, int left, int right, int mute) override {
        mixer().setVolume(destination, line, left, right, mute);
    }

private:
    Win32AudioMixer& mixer() const {
        if (!mixer_) mixer_ = std::make_unique<Win32AudioMixer>();
        return *mixer_;
    }

    mutable std::unique_ptr<Win32AudioMixer> mixer_;
};

}  // namespace ssaver::win32
