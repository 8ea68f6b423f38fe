#pragma once
// Music and master volume of the show. The master volume is the level of the
// first destination of mixer device 0; the show silences it, leaves it alone or
// sets the user's level, and puts back at the end what it found. A slide's music
// plays through the media player and, when the slide asks for it, the 500 ms loop
// timer starts it again once it has reached its end. Every media-player call is
// guarded here and its errors are swallowed: music never stops the show.
#include "data/show_settings_layout.h"
#include "devices/audio_mixer.h"
#include "devices/master_volume.h"
#include "show/media_player.h"
#include "show/timer.h"

#include <optional>
#include <string>

namespace ssaver {

constexpr unsigned kLoopTimerInterval = 500;

class ShowSound {
public:
    // Holds references for the show window's life; sets the loop timer to its
    // interval and switches it off.
    ShowSound(AudioMixer& mixer, MediaPlayer& player, Timer& loopTimer);

    // The loader's step for the sound mode: mode 0 saves the master level and sets
    // 0; mode 1 keeps the system's volume and touches nothing; any other mode saves
    // the level and sets `storedVolume`, or writes the current level again when
    // that is -1. Modes other than 1 leave the mute off.
    void applySoundMode(int mode, int storedVolume);

    // At the show's end: puts back the saved level, unless mode 1 was applied or no
    // level was saved (the show ended before its sound mode was read). The mute
    // stays off.
    void restoreMasterVolume();

    // A slide's music: stops and closes what plays, opens `dataPath` + `name` and
    // plays it (a failure just leaves nothing playing), then switches the loop
    // timer on exactly when `loopLine`, upper-cased, is "TRUE".
    void startSlideMusic(const std::string& dataPath, const std::string& name, const std::string& loopLine);

    // The loop timer's tick: when the open piece has reached its end, stop, rewind
    // and play it, each step on its own so one failure does not keep the next back.
    void onLoopTimer();

    bool keepSystemVolume() const { return keepSystemVolume_; }
    std::optional<int> savedMasterVolume() const { return savedMasterVolume_; }

private:
    AudioMixer& mixer_;
    MediaPlayer& player_;
    Timer& loopTimer_;
    bool keepSystemVolume_ = false;
    std::optional<int> savedMasterVolume_;
};

}  // namespace ssaver
