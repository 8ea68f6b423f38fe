// Master volume and slide music against fakes that behave as the system does.
#include "show/music_and_volume.h"

#include "fakes/fake_audio_mixer.h"
#include "fakes/fake_media_player.h"
#include "fakes/fake_timer.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace ssaver;
using testing::FakeAudioMixer;
using testing::FakeMediaPlayer;
using testing::FakeMixerLine;
using testing::FakeTimer;

namespace {

FakeMixerLine masterLine(int level, int mute) {
    FakeMixerLine line;
    line.left = line.right = level;
    line.mute = mute;
    return line;
}

// The line has no level to read or set but still carries a mute, so the two can be tested apart.
FakeMixerLine lineWithoutVolume(int mute) {
    FakeMixerLine line;
    line.hasVolume = false;
    line.mute = mute;
    return line;
}

using Log = std::vector<std::string>;

}  // namespace

TEST_CASE("GetMasterVolume and SetMasterVolume on the mixers the system may give") {
    SUBCASE("a uniform master line: read, then both channels set and the mute switched off") {
        // The arguments are the device count, whether opening works, and the lines. The second
        // line at 100 shows that the level comes from the first one.
        FakeAudioMixer mixer(4, true, {masterLine(40000, 1), masterLine(100, 0)});
        CHECK(getMasterVolume(mixer) == 40000);
        setMasterVolume(mixer, 12345);
        CHECK(mixer.master().left == 12345);
        CHECK(mixer.master().mute == 0);
        CHECK(getMasterVolume(mixer) == 12345);
    }
    SUBCASE("one value per channel: the left one is the level, both are written") {
        FakeMixerLine line = masterLine(0, 0);
        // Without the uniform flag the channels may differ. Reading gives 1000, the left one, and
        // a set brings both to the same level.
        line.uniform = false;
        line.left = 1000;
        line.right = 2000;
        FakeAudioMixer mixer(1, true, {line});
        CHECK(getMasterVolume(mixer) == 1000);
        setMasterVolume(mixer, 3000);
        CHECK(mixer.master().left == 3000);
        CHECK(mixer.master().right == 3000);
    }
    // No device reads as 0 and not as -1, the value for a device or volume control that cannot be
    // used. The two outcomes have to stay distinct.
    SUBCASE("no mixer device: 0, and nothing is asked of the mixer") {
        FakeAudioMixer mixer(0, true, {masterLine(40000, 1)});
        CHECK(getMasterVolume(mixer) == 0);
        setMasterVolume(mixer, 100);
        CHECK(mixer.reads == 0);
        CHECK(mixer.writes == 0);
    }
    SUBCASE("a device that failed to open: -1, and a set changes nothing") {
        FakeAudioMixer mixer(1, false, {masterLine(40000, 1)});
        CHECK(getMasterVolume(mixer) == -1);
        setMasterVolume(mixer, 100);
        CHECK(mixer.master().left == 40000);
        CHECK(mixer.master().mute == 1);
    }
    SUBCASE("a master line without a volume control: -1, and a set only unmutes") {
        FakeAudioMixer mixer(1, true, {lineWithoutVolume(1)});
        CHECK(getMasterVolume(mixer) == -1);
        setMasterVolume(mixer, 100);
        CHECK(mixer.master().mute == 0);
        CHECK(getMasterVolume(mixer) == -1);
    }
    // -1 is also what a failed read returns, so handing such a result back to setMasterVolume
    // leaves the level as it is.
    SUBCASE("level -1 leaves the volume alone and still unmutes") {
        FakeAudioMixer mixer(1, true, {masterLine(20000, 1)});
        setMasterVolume(mixer, -1);
        CHECK(mixer.master().left == 20000);
        CHECK(mixer.master().mute == 0);
    }
}

TEST_CASE("sound modes: the master volume during the show and after it") {
    struct Case {
        const char* name;
        int mode;
        int stored;
        int level, mute;              // before the show
        int duringLevel, duringMute;  // after applySoundMode
        int afterLevel, afterMute;    // after restoreMasterVolume
    };
    // Stored -1 means no stored level, while 0 is a real one. Mode 0 silences by level 0 with the
    // mute off, mode 1 leaves the line alone, and any other number, even -4, uses the stored level
    // or else keeps the current one. The restore brings back the level only: a line muted before a
    // mode 0 show ends at 40000 with its mute off.
    const Case cases[] = {
        {"silent", 0, -1, 40000, 0, 0, 0, 40000, 0},
        {"silent ignores the stored level and unmutes", 0, 30000, 40000, 1, 0, 0, 40000, 0},
        {"keep system, stored level ignored", 1, 30000, 20000, 1, 20000, 1, 20000, 1},
        {"keep system, no stored level", 1, -1, 20000, 0, 20000, 0, 20000, 0},
        {"stored level", 7, 30000, 20000, 0, 30000, 0, 20000, 0},
        {"stored level unmutes", 7, 30000, 20000, 1, 30000, 0, 20000, 0},
        {"stored 0 is a level", 3, 0, 20000, 0, 0, 0, 20000, 0},
        {"no stored level, muted line", 2, -1, 20000, 1, 20000, 0, 20000, 0},
        {"negative mode is an other mode", -4, 50000, 10000, 0, 50000, 0, 10000, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        FakeAudioMixer mixer(1, true, {masterLine(c.level, c.mute)});
        FakeMediaPlayer player;
        FakeTimer timer;
        ShowSound sound(mixer, player, timer);

        sound.applySoundMode(c.mode, c.stored);
        CHECK(mixer.master().left == c.duringLevel);
        CHECK(mixer.master().mute == c.duringMute);
        CHECK(sound.keepSystemVolume() == (c.mode == 1));

        sound.restoreMasterVolume();
        CHECK(mixer.master().left == c.afterLevel);
        CHECK(mixer.master().mute == c.afterMute);
        // Keeping the system volume means not even reading it. With no level saved, the restore
        // has nothing to put back and makes no call either.
        if (c.mode == 1) {
            CHECK(mixer.reads == 0);
            CHECK(mixer.writes == 0);
            CHECK_FALSE(sound.savedMasterVolume());
        }
    }
}

TEST_CASE("sound modes on mixers without a usable master line") {
    SUBCASE("no device: nothing changed, nothing restored") {
        FakeAudioMixer mixer(0, true, {masterLine(20000, 1)});
        FakeMediaPlayer player;
        FakeTimer timer;
        ShowSound sound(mixer, player, timer);
        sound.applySoundMode(7, 30000);
        sound.restoreMasterVolume();
        // The saved value is the 0 that getMasterVolume gives without a device; the restore still
        // reaches no line.
        CHECK(sound.savedMasterVolume() == 0);
        CHECK(mixer.writes == 0);
        CHECK(mixer.master().left == 20000);
        CHECK(mixer.master().mute == 1);
    }
    SUBCASE("no volume control: the show unmutes, the end leaves the mute off") {
        FakeAudioMixer mixer(1, true, {lineWithoutVolume(1)});
        FakeMediaPlayer player;
        FakeTimer timer;
        ShowSound sound(mixer, player, timer);
        sound.applySoundMode(7, 30000);
        CHECK(mixer.master().mute == 0);
        CHECK(sound.savedMasterVolume() == -1);
        // The mute is switched on again by hand, since otherwise the last check would pass on what
        // applySoundMode had already done. The restore runs with the saved -1, which skips the
        // level and unmutes.
        mixer.master().mute = 1;
        sound.restoreMasterVolume();
        CHECK(mixer.master().mute == 0);
    }
}

TEST_CASE("a show that ends at load never touches the master volume") {
    FakeAudioMixer mixer(1, true, {masterLine(20000, 1)});
    FakeMediaPlayer player;
    FakeTimer timer;
    ShowSound sound(mixer, player, timer);
    // The restore runs without applySoundMode before it, so there is no saved level. The muted
    // line would show up a restore that acted regardless.
    sound.restoreMasterVolume();
    CHECK(mixer.reads == 0);
    CHECK(mixer.writes == 0);
}

TEST_CASE("the loop timer is 500 ms and off until a slide asks for looping") {
    FakeAudioMixer mixer;
    FakeMediaPlayer player;
    // The timer starts with another interval and switched on, so both checks depend on the
    // ShowSound constructor setting it up.
    FakeTimer timer(1000);
    timer.setEnabled(true);
    ShowSound sound(mixer, player, timer);
    CHECK(timer.interval() == 500);
    CHECK_FALSE(timer.enabled());
}

TEST_CASE("StartSlideMusic: the loop line decides the loop timer, whatever happens to the music") {
    struct Case {
        const char* loopLine;
        bool loops;
    };
    // Case does not matter, but the whole line must be the word: a space before or after it, or
    // one letter more, means no looping.
    const Case cases[] = {
        {"true", true}, {"True", true}, {"TRUE", true}, {"tRuE", true},
        {"TRUE ", false}, {" TRUE", false}, {"yes", false}, {"", false}, {"1", false}, {"TRUEE", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.loopLine);
        for (bool fileExists : {true, false}) {
            FakeAudioMixer mixer;
            FakeMediaPlayer player;
            if (fileExists) player.addFile("D:\\show\\a.wav", 2000);
            FakeTimer timer;
            ShowSound sound(mixer, player, timer);
            // The timer is put in the opposite state first, so startSlideMusic has to set it both
            // ways and cannot pass by leaving it alone.
            timer.setEnabled(!c.loops);
            // Folder and name are joined as they are, so the folder has to bring its own closing
            // backslash.
            sound.startSlideMusic("D:\\show\\", "a.wav", c.loopLine);
            CHECK(timer.enabled() == c.loops);
            CHECK(player.isOpen() == fileExists);
        }
    }
}

// Stop and close form one guarded unit, open and play another. A failure skips the rest of its own
// unit only, and the log shows calls that were tried, including those that raised.
TEST_CASE("StartSlideMusic: stop and close, then open and play, each unit guarded") {
    FakeAudioMixer mixer;
    FakeMediaPlayer player;
    player.addFile("show\\one.wav", 3000);
    player.addFile("show\\two.mid", 5000);
    FakeTimer timer;
    ShowSound sound(mixer, player, timer);

    SUBCASE("nothing open yet: stop raises, so close is not tried") {
        sound.startSlideMusic("show\\", "one.wav", "");
        // The stop is logged although it raised. There is no close after it, yet the open in the
        // next unit still runs.
        CHECK(player.log == Log{"stop", "open show\\one.wav", "play"});
        CHECK(player.fileName() == "show\\one.wav");
        CHECK(player.playing());
    }
    SUBCASE("the next slide's music replaces the playing one") {
        sound.startSlideMusic("show\\", "one.wav", "");
        player.log.clear();
        sound.startSlideMusic("show\\", "two.mid", "");
        CHECK(player.log == Log{"stop", "close", "open show\\two.mid", "play"});
        CHECK(player.length() == 5000);
    }
    SUBCASE("the same file again restarts from the beginning") {
        sound.startSlideMusic("show\\", "one.wav", "");
        // 1200 of the 3000 ms have passed, so a position of 0 afterwards can only come from
        // opening the file anew.
        player.advance(1200);
        sound.startSlideMusic("show\\", "one.wav", "");
        CHECK(player.position() == 0);
        CHECK(player.playing());
    }
    SUBCASE("a file that does not open: the old music is gone, play is not tried") {
        sound.startSlideMusic("show\\", "one.wav", "");
        player.log.clear();
        sound.startSlideMusic("show\\", "missing.wav", "true");
        CHECK(player.log == Log{"stop", "close", "open show\\missing.wav"});
        CHECK_FALSE(player.isOpen());
        // The loop timer runs even though nothing is open. Its ticks are harmless to the player,
        // since onLoopTimer makes no call without an open piece.
        CHECK(timer.enabled());
    }
    SUBCASE("a failing play leaves the file open and raises nothing") {
        // The open comes before the failing play in the same unit, so its result remains and the
        // error goes no further than startSlideMusic.
        player.failing = {"play"};
        sound.startSlideMusic("show\\", "one.wav", "true");
        CHECK(player.isOpen());
        CHECK_FALSE(player.playing());
    }
}

TEST_CASE("onLoopTimer restarts an open piece only at its end") {
    FakeAudioMixer mixer;
    FakeMediaPlayer player;
    player.addFile("m.wav", 1500);
    FakeTimer timer;
    ShowSound sound(mixer, player, timer);

    SUBCASE("nothing open: no call at all") {
        sound.onLoopTimer();
        CHECK(player.log.empty());
    }
    SUBCASE("the last open failed: no call at all") {
        sound.startSlideMusic("", "missing.wav", "true");
        player.log.clear();
        sound.onLoopTimer();
        CHECK(player.log.empty());
    }
    SUBCASE("still playing: nothing") {
        sound.startSlideMusic("", "m.wav", "true");
        // One millisecond before the end of the 1500 ms piece, the last moment at which a tick
        // must not disturb it.
        player.advance(1499);
        player.log.clear();
        sound.onLoopTimer();
        CHECK(player.log.empty());
    }
    SUBCASE("at its end: stop, rewind, play") {
        sound.startSlideMusic("", "m.wav", "true");
        player.advance(1500);
        CHECK_FALSE(player.playing());
        player.log.clear();
        sound.onLoopTimer();
        CHECK(player.log == Log{"stop", "rewind", "play"});
        CHECK(player.playing());
        CHECK(player.position() == 0);
    }
    SUBCASE("each of the three calls is guarded on its own") {
        // Unlike in startSlideMusic, a failing stop here does not skip what follows. A failing
        // play is left out because the piece could not be playing afterwards.
        const char* failingCall[] = {"stop", "rewind"};
        for (const char* call : failingCall) {
            CAPTURE(call);
            sound.startSlideMusic("", "m.wav", "true");
            player.advance(1500);
            player.failing = {call};
            player.log.clear();
            sound.onLoopTimer();
            CHECK(player.log == Log{"stop", "rewind", "play"});
            CHECK(player.playing());
            // Cleared before the next round, because startSlideMusic calls stop as well and a stop
            // still failing would keep it from closing the piece.
            player.failing.clear();
        }
    }
}

TEST_CASE("looping music on a long slide, then a slide without music") {
    // 20 s of music, a 60 s slide with looping, ticks every 500 ms as the timer
    // gives them; then the sequencer's next slide switches the timer off.
    FakeAudioMixer mixer;
    FakeMediaPlayer player;
    player.addFile("m.mp3", 20000);
    FakeTimer timer;
    ShowSound sound(mixer, player, timer);
    sound.startSlideMusic("", "m.mp3", "True");

    int restarts = 0;
    std::int64_t silentSince = -1, longestSilence = 0;
    for (std::int64_t now = 0; now < 60000; now += 500) {
        player.advance(500);
        // The player has already moved on by this tick, so the silence starts at now + 500, and
        // only the first silent tick sets it.
        if (!player.playing() && silentSince < 0) silentSince = now + 500;
        if (timer.enabled()) {
            // Taken before the timer call, so that only a change from silent to playing counts as
            // a restart.
            bool wasSilent = !player.playing();
            sound.onLoopTimer();
            if (wasSilent && player.playing()) {
                ++restarts;
                longestSilence = std::max(longestSilence, now + 500 - silentSince);
                silentSince = -1;
            }
        }
    }
    // The piece ends at 20, 40 and 60 s, and the tick at each of these moments restarts it. The
    // third restart falls in the loop's last round, where now is 59500.
    CHECK(restarts == 3);
    // Here ends and ticks coincide, so the measured silence is 0. One timer interval is the
    // longest gap allowed.
    CHECK(longestSilence <= 500);

    timer.setEnabled(false);  // showNextSlide's first step; this slide has no music
    // The third restart left the piece at its beginning. 80 ticks are 40 s, twice its length, so
    // it plays out once and, with the timer off, stays at its end.
    for (int tick = 0; tick < 80; ++tick) player.advance(500);
    CHECK_FALSE(player.playing());
    CHECK(player.position() == player.length());
}
