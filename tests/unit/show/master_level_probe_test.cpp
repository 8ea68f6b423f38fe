// The way the Windows-side tests judge a master-volume write, held against a
// mixer that keeps every level and one that loses a step on most writes as
// 32-bit Wine's does, so the expectations hold on both builds and still catch
// a wrong level.
#include "fakes/master_level_probe.h"

#include "fakes/fake_audio_mixer.h"
#include "fakes/fake_media_player.h"
#include "fakes/fake_timer.h"
#include "show/music_and_volume.h"

#include <doctest/doctest.h>

#include <string>

using namespace ssaver;
using testing::FakeAudioMixer;
using testing::FakeMediaPlayer;
using testing::FakeMixerLine;
using testing::FakeTimer;
using testing::judgeLastWrite;
using testing::RecordingMixer;

namespace {

// As measured on 32-bit Wine: 40000 reads 39999, and writing that back reads
// 39998; 0, full scale and 12345 stay.
int losesAStep(int written) { return written == 0 || written == 12345 || written >= 65535 ? written : written - 1; }

// A null keeps means that the line holds what is written; otherwise the function maps a written
// level to the one held.
FakeAudioMixer mixerAt(int level, int mute, int (*keeps)(int)) {
    FakeMixerLine line;
    line.keeps = keeps;
    FakeAudioMixer mixer(1, true, {line});
    // The starting level is assigned to the fields, not sent through setMasterVolume, so it is no
    // write that a recorder could see.
    mixer.master().left = mixer.master().right = level;
    mixer.master().mute = mute;
    return mixer;
}

}  // namespace

TEST_CASE("judging the show's master-volume writes on mixers that keep a level or lose a step") {
    struct Mixer {
        const char* name;
        int (*keeps)(int);
    };
    const Mixer mixers[] = {{"keeps every level", nullptr}, {"loses a step, as 32-bit Wine", losesAStep}};
    struct Case {
        const char* name;
        int mode, stored, level, mute;
        // With writes set and both other flags false, the wanted level is 0. With writes false no
        // write is expected at all.
        bool duringIsStored, duringIsBefore, writes;
    };
    const Case cases[] = {
        {"mode 0 silences", 0, -1, 40000, 0, false, false, true},
        {"mode 1 never touches", 1, 30000, 20000, 1, false, false, false},
        {"mode 7 with a stored level", 7, 30000, 20000, 0, true, false, true},
        {"mode 2, nothing stored, muted", 2, -1, 20000, 1, false, true, true},
    };
    for (const Mixer& m : mixers) {
        for (const Case& c : cases) {
            CAPTURE(m.name);
            CAPTURE(std::string(c.name));
            FakeAudioMixer system = mixerAt(c.level, c.mute, m.keeps);
            // Taken from the mixer's own answer before the show changes anything, so the restore
            // is held against what could be read at load.
            const int before = getMasterVolume(system);
            RecordingMixer recorded(system);
            FakeMediaPlayer player;
            FakeTimer timer;
            ShowSound sound(recorded, player, timer);

            sound.applySoundMode(c.mode, c.stored);
            // Mode 7 with 30000 stored wants 30000, mode 2 with nothing stored wants the earlier
            // level again, mode 0 wants 0, and mode 1 gives -1 for no write.
            const int duringWanted = !c.writes ? -1 : c.duringIsStored ? c.stored : c.duringIsBefore ? before : 0;
            const auto during = judgeLastWrite(recorded, system, duringWanted);
            CHECK(during.written == during.wanted);
            // The written level must match exactly, while the level read back is held against the
            // one the line settles at, so a lost step passes here.
            CHECK(during.reads == during.settled);

            sound.restoreMasterVolume();
            const auto after = judgeLastWrite(recorded, system, c.writes ? before : -1);
            CHECK(after.written == after.wanted);
            CHECK(after.reads == after.settled);
            // Mode 1 leaves no write to judge, so the level itself is compared.
            if (!c.writes) CHECK(getMasterVolume(system) == before);
        }
    }
}

TEST_CASE("judging a master-volume write: a wrong level or a line that drifted is caught") {
    struct Case {
        const char* name;
        int wanted;
        int written;
        int behindTheRecord;  // a level written around the recorder afterwards; -1 none
    };
    const Case cases[] = {
        {"the right level", 20000, 20000, -1},
        {"a level one step off", 20000, 20001, -1},
        {"the level read back instead of the one read at load", 20000, 19999, -1},
        {"the right level, then changed behind the record", 20000, 20000, 30000},
    };
    // The cast gives both list elements one function pointer type; a bare nullptr beside
    // losesAStep would not compile in this loop.
    for (auto keeps : {static_cast<int (*)(int)>(nullptr), losesAStep}) {
        for (const Case& c : cases) {
            CAPTURE(std::string(c.name));
            FakeAudioMixer system = mixerAt(40000, 0, keeps);
            RecordingMixer recorded(system);
            setMasterVolume(recorded, c.written);
            // This goes straight to the system and past the recorder, so the last recorded write
            // stays 20000 while the line moves away from it.
            if (c.behindTheRecord != -1) setMasterVolume(system, c.behindTheRecord);
            const auto judged = judgeLastWrite(recorded, system, c.wanted);
            // One step off must fail on both mixers. Writing 19999 for a wanted 20000 is caught
            // although a losing line may read just that, because the written level is judged
            // separately from the one read.
            CHECK(judged.ok() == (c.written == c.wanted && c.behindTheRecord == -1));
        }
    }
}
