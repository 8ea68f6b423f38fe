#pragma once
// The media player as the show uses it: one music file at a time, chosen by file
// name, with the device picked by the system from the name's extension. Failures
// raise AppError carrying the system's own error text.
#include <cstdint>
#include <string>

namespace ssaver {

// What every call that needs an open device raises when none is open.
constexpr const char* kNoDeviceOpenMessage = "No MCI device open";

class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;

    // The file that the next open() opens.
    virtual void setFileName(const std::string& name) = 0;
    virtual const std::string& fileName() const = 0;

    // Closes what is open, then opens fileName() and waits until it is open. On a
    // failure nothing is open afterwards.
    virtual void open() = 0;
    virtual bool isOpen() const = 0;

    // Starts playing without waiting; a piece at its end starts again from the start.
    virtual void play() = 0;
    // Stops and waits; raises when nothing is open.
    virtual void stop() = 0;
    // Closes the device; nothing when nothing is open.
    virtual void close() = 0;
    // Seeks to the start and waits.
    virtual void rewind() = 0;

    // Position and length in the device's time unit, so they compare directly.
    virtual std::int64_t position() const = 0;
    virtual std::int64_t length() const = 0;
};

}  // namespace ssaver
