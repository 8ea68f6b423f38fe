#include "show/music_and_volume.h"

#include "data/data_folder.h"
#include "data/slide_descriptor.h"

#include <exception>

namespace ssaver {

namespace {

// Runs one guarded unit of media-player calls; its error ends the unit and is
// dropped, because music must never stop the show.
template <typename Unit>
void swallowingErrors(Unit&& unit) {
    try {
        unit();
    } catch (const std::exception&) {
    }
}

}  // namespace

ShowSound::ShowSound(AudioMixer& mixer, MediaPlayer& player, Timer& loopTimer)
    : mixer_(mixer), player_(player), loopTimer_(loopTimer) {
    loopTimer_.setEnabled(false);
    loopTimer_.setInterval(kLoopTimerInterval);
}

void ShowSound::applySoundMode(int mode, int storedVolume) {
    if (mode == kSoundModeKeepSystem) {
        keepSystemVolume_ = true;
        return;
    }
    // Read before setMasterVolume below overwrites it; this is the level the show's end puts back.
    savedMasterVolume_ = getMasterVolume(mixer_);
    int level = 0;
    if (mode != kSoundModeSilent) {
        level = storedVolume;
        if (level == kNoVolume) level = getMasterVolume(mixer_);
    }
    setMasterVolume(mixer_, level);
    keepSystemVolume_ = false;
}

void ShowSound::restoreMasterVolume() {
    if (keepSystemVolume_ || !savedMasterVolume_) return;
    setMasterVolume(mixer_, *savedMasterVolume_);
}

void ShowSound::startSlideMusic(const std::string& dataPath, const std::string& name,
                                const std::string& loopLine) {
    // Stop raises when nothing is open, and then the close is not needed.
    swallowingErrors([&] {
        player_.stop();
        player_.close();
    });
    // A unit of its own, so that the error from stopping an idle player does not skip the opening.
    // No separator is added between path and name.
    swallowingErrors([&] {
        player_.setFileName(dataPath + name);
        player_.open();
        player_.play();
    });
    loopTimer_.setEnabled(isLoopLine(loopLine));
}

void ShowSound::onLoopTimer() {
    bool atEnd = false;
    // If the player raises here, atEnd stays false and this tick does nothing; the next tick asks
    // again.
    swallowingErrors([&] { atEnd = player_.isOpen() && player_.position() >= player_.length(); });
    if (!atEnd) return;
    swallowingErrors([&] { player_.stop(); });
    swallowingErrors([&] { player_.rewind(); });
    swallowingErrors([&] { player_.play(); });
}

}  // namespace ssaver
