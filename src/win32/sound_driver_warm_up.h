#pragma once
// Loading the system's sound drivers is one of the slowest steps of a show's
// start: the first mixer call loads them and connects to the sound service.
// A warm-up makes that first call on a side thread while the windows are being
// made, so the show's own mixer finds the drivers loaded. It only asks for the
// device count; it opens nothing and changes nothing.
#include <thread>

namespace ssaver::win32 {

class SoundDriverWarmUp {
public:
    SoundDriverWarmUp();
    ~SoundDriverWarmUp();  // waits for the call to return
    SoundDriverWarmUp(const SoundDriverWarmUp&) = delete;
    SoundDriverWarmUp& operator=(const SoundDriverWarmUp&) = delete;

private:
    std::thread thread_;
};

}  // namespace ssaver::win32
