#pragma once
// The media player over the system's media control interface, driven only by
// structured commands: the file name travels as the element of an open request
// and is never part of a command string, so no character in it can change what
// is asked. The system picks the device from the name's extension; positions are
// in milliseconds when the device accepts that unit, else in its own unit.
// Play asks for a completion notification to a hidden window of the player,
// which drops it. Create it on the GUI thread; it closes its device when it goes.
#include "show/media_player.h"
#include "win32/unique_handle.h"

namespace ssaver::win32 {

class Win32MediaPlayer : public MediaPlayer {
public:
    Win32MediaPlayer();
    Win32MediaPlayer(const Win32MediaPlayer&) = delete;
    Win32MediaPlayer& operator=(const Win32MediaPlayer&) = delete;

    void setFileName(const std::string& name) override { fileName_ = name; }
    const std::string& fileName() const override { return fileName_; }

    void open() override;
    bool isOpen() const override { return static_cast<bool>(device_); }
    void play() override;
    void stop() override;
    void close() override;
    void rewind() override;
    std::int64_t position() const override;
    std::int64_t length() const override;

    // The open device's id, 0 when none is open.
    MCIDEVICEID deviceId() const { return device_.get(); }

private:
    MCIDEVICEID requireOpen() const;
    std::int64_t status(DWORD item) const;

    std::string fileName_;
    UniqueWindow notifyWindow_;  // declared before the device: destroyed after it
    UniqueMciDevice device_;
};

}  // namespace ssaver::win32
