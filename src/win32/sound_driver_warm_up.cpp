/*
 * Runs one mixer call on a thread; the destructor joins it, since destroying a joinable
 * std::thread terminates the program.
 */
#include "win32/sound_driver_warm_up.h"

#include <windows.h>
#include <mmsystem.h>

namespace ssaver::win32 {

SoundDriverWarmUp::SoundDriverWarmUp() : thread_([] { mixerGetNumDevs(); }) {}

SoundDriverWarmUp::~SoundDriverWarmUp() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace ssaver::win32
