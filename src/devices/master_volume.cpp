/*
 * Fixes which destination and line of the mixer count as the master volume and passes levels
 * through unscaled.
 */
#include "devices/master_volume.h"

namespace ssaver {

namespace {

constexpr int kMasterDestination = 0;
constexpr int kDestinationItself = -1;
constexpr int kNoValue = -1;

}  // namespace

int getMasterVolume(const AudioMixer& mixer) {
    if (mixer.deviceCount() <= 0) return 0;
    int left = kNoValue, right = kNoValue, mute = kNoValue;
    mixer.getVolume(kMasterDestination, kDestinationItself, left, right, mute);
    // Right and mute are fetched only because the call fills all three.
    return left;
}

void setMasterVolume(AudioMixer& mixer, int level) {
    if (mixer.deviceCount() <= 0) return;
    mixer.setVolume(kMasterDestination, kDestinationItself, level, level, 0);
}

}  // namespace ssaver
