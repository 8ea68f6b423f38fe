#pragma once
// The master volume, as the show and the settings dialog both keep it: the level
// of the first destination of mixer device 0.
#include "devices/audio_mixer.h"

namespace ssaver {

// The master level: 0 when the mixer counts no device; otherwise the left value
// of destination 0, -1 when there is none (device not opened, no volume control).
int getMasterVolume(const AudioMixer& mixer);

// Both channels of destination 0 to `level`, mute off; nothing when the mixer
// counts no device. A level of -1 leaves the volume alone but still unmutes.
void setMasterVolume(AudioMixer& mixer, int level);

}  // namespace ssaver
