#pragma once
// The devices of a copy of the settings dialog shown to a show's maker: a
// mixer of one device whose master level is its own, and an ini that holds
// no key and keeps no write. The copy's slider moves as the screen saver's
// does, and nothing of the PC changes.
#include "data/ini_file.h"
#include "devices/audio_mixer.h"

namespace ssaver {

class DetachedMixer : public AudioMixer {
public:
    explicit DetachedMixer(int level) : level_(level) {}

    int deviceCount() const override { return 1; }
    int destinationCount() const override { return 1; }
    void getVolume(int destination, int line, int& left, int& right, int& mute) const override;
    void setVolume(int destination, int line, int left, int right, int mute) override;

private:
    int level_;
};

class DetachedIniFile : public IniFile {
public:
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) override;
    void writeString(const std::string& section, const std::string& key, const std::string& value) override;
};

}  // namespace ssaver
