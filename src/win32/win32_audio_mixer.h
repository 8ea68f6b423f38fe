#pragma once
// The audio mixer over the system's mixer services: counts the mixer devices
// once, opens device 0 with change notifications to a hidden window of its own
// (the notifications are not used), and reads every destination line of that
// device with its source lines and all their controls. Create it on the GUI
// thread; it closes the device when it goes away.
#include "devices/audio_mixer.h"
#include "win32/unique_handle.h"

#include <string>
#include <vector>

namespace ssaver::win32 {

class Win32AudioMixer : public AudioMixer {
public:
    Win32AudioMixer();
    Win32AudioMixer(const Win32AudioMixer&) = delete;
    Win32AudioMixer& operator=(const Win32AudioMixer&) = delete;

    int deviceCount() const override { return deviceCount_; }
    int destinationCount() const override { return static_cast<int>(destinations_.size()); }
    void getVolume(int destination, int line, int& left, int& right, int& mute) const override;
    void setVolume(int destination, int line, int left, int right, int mute) override;

    // The system's name of a line ("Master Volume"); empty when it is missing.
    std::string lineName(int destination, int line) const;

private:
    struct Line {
        MIXERLINEA info{};
        std::vector<MIXERCONTROLA> controls;
    };
    struct Destination {
        Line line;
        std::vector<Line> sources;
    };

    void readLines();
    Line readLine(DWORD destination, DWORD source, DWORD which) const;
    const Line* findLine(int destination, int line) const;
    // The line's first control of `type` that is not a multiple-item control.
    static const MIXERCONTROLA* findControl(const Line& line, DWORD type);
    // Channels that a control's values cover: 1 when it is uniform.
    static DWORD valueChannels(const Line& line, const MIXERCONTROLA& control);
    bool readValues(const MIXERCONTROLA& control, std::vector<DWORD>& values) const;
    bool writeValues(const MIXERCONTROLA& control, std::vector<DWORD>& values) const;

    int deviceCount_ = 0;
    UniqueWindow notifyWindow_;  // declared before the device: closed after it
    UniqueMixer mixer_;
    std::vector<Destination> destinations_;
};

}  // namespace ssaver::win32
