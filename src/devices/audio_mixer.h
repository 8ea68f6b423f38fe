#pragma once
// The audio-mixer component as the show and the settings dialog use it: the
// system's mixer device 0, its destination lines and their volume and mute.
// Levels are the raw values of the system's controls (normally 0..65535),
// passed through unscaled; -1 stands for "no value" everywhere.
namespace ssaver {

class AudioMixer {
public:
    virtual ~AudioMixer() = default;

    // Mixer devices the system counted when the component was created.
    virtual int deviceCount() const = 0;

    // Destination lines of device 0 (destination 0 first, as the system orders
    // them); 0 when there is no device or it could not be opened.
    virtual int destinationCount() const = 0;

    // Reads the volume and mute of a line: `line` -1 is the destination itself,
    // 0.. its source lines. Left, right and mute start as -1. The first volume
    // control of the line that is not a multiple-item control gives left (its first
    // channel) and right (its second channel, or the first when the control holds
    // one value for all channels); the first such mute control gives mute (0 or 1).
    // A missing line, a missing control or a failed read leaves -1.
    virtual void getVolume(int destination, int line, int& left, int& right, int& mute) const = 0;

    // Writes [left, right] to that volume control unless left is -1 (right -1 means
    // the same as left; a control with one value for all channels takes left), and
    // mute to every channel of the mute control unless mute is -1. A missing line
    // or control is skipped silently.
    virtual void setVolume(int destination, int line, int left, int right, int mute) = 0;
};

}  // namespace ssaver
