// The mixer and the media player against the system's real mixer and MCI, with
// the sound server's null sink as the sound device, and the show's music and
// volume logic on top of them.
#include "win32/win32_audio_mixer.h"
#include "win32/win32_media_player.h"

#include "../unit/fakes/fake_timer.h"
#include "../unit/fakes/master_level_probe.h"
#include "harness/time_limit.h"
#include "harness/wave_file.h"
#include "base/error.h"
#include "base/file.h"
#include "show/music_and_volume.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace ssaver;
using win32::Win32AudioMixer;
using win32::Win32MediaPlayer;

namespace {

// ---- the master line through the raw system calls, to compare with ----

// Device 0's destination 0 as the system reports it, opened on its own handle.
class RawMasterLine {
public:
    RawMasterLine() {
        mixerOpen(&mixer_, 0, 0, 0, MIXER_OBJECTF_MIXER);
        MIXERLINEA line{};
        line.cbStruct = sizeof line;
        line.dwDestination = 0;
        mixerGetLineInfoA(object(), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_DESTINATION);
        volume_ = controlOf(line.dwLineID, MIXERCONTROL_CONTROLTYPE_VOLUME);
        mute_ = controlOf(line.dwLineID, MIXERCONTROL_CONTROLTYPE_MUTE);
    }
    ~RawMasterLine() { mixerClose(mixer_); }
    RawMasterLine(const RawMasterLine&) = delete;
    RawMasterLine& operator=(const RawMasterLine&) = delete;

    DWORD level() const { return get(volume_); }
    DWORD mute() const { return get(mute_); }
    void setLevel(DWORD value) const { set(volume_, value); }
    void setMute(DWORD value) const { set(mute_, value); }

    // What the system gives back for `value` once it is set: the sound server
    // keeps the level as a fraction, so some levels come back one lower.
    DWORD settledLevel(DWORD value) const {
        DWORD old = level();
        setLevel(value);
        DWORD settled = level();
        setLevel(old);
        return settled;
    }

private:
    HMIXEROBJ object() const { return reinterpret_cast<HMIXEROBJ>(mixer_); }
    DWORD controlOf(DWORD lineId, DWORD type) const {
        MIXERCONTROLA control{};
        control.cbStruct = sizeof control;
        MIXERLINECONTROLSA request{};
        request.cbStruct = sizeof request;
        request.dwLineID = lineId;
        request.dwControlType = type;
        request.cControls = 1;
        request.cbmxctrl = sizeof control;
        request.pamxctrl = &control;
        mixerGetLineControlsA(object(), &request, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE);
        return control.dwControlID;
    }
    MIXERCONTROLDETAILS details(DWORD control, DWORD* value) const {
        MIXERCONTROLDETAILS d{};
        d.cbStruct = sizeof d;
        d.dwControlID = control;
        d.cChannels = 1;
        d.cbDetails = sizeof(DWORD);
        d.paDetails = value;
        return d;
    }
    DWORD get(DWORD control) const {
        DWORD value = 0xDEADBEEF;
        MIXERCONTROLDETAILS d = details(control, &value);
        mixerGetControlDetailsA(object(), &d, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE);
        return value;
    }
    void set(DWORD control, DWORD value) const {
        MIXERCONTROLDETAILS d = details(control, &value);
        mixerSetControlDetails(object(), &d, MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE);
    }

    HMIXER mixer_ = nullptr;
    DWORD volume_ = 0;
    DWORD mute_ = 0;
};

// ---- music files written by the tests ----

// A RIFF WAVE file: `milliseconds` of a 440 Hz tone, 16-bit mono at 22050 Hz.
std::string toneWav(int milliseconds) {
    const int rate = 22050;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(rate) * static_cast<std::size_t>(milliseconds) / 1000);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate) * 8000);
    return e2e::waveFile(samples, 1, rate);
}

struct MusicFolder {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "ssaver-audio-test";
    MusicFolder() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~MusicFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // dataPath as the show uses it: a plain prefix with its final separator.
    std::string dataPath() const { return dir.string() + "\\"; }
    std::string write(const std::string& name, const std::string& bytes) const {
        std::string path = dataPath() + name;
        File file(path, File::Mode::CreateOrReplace);
        file.write(bytes.data(), bytes.size());
        file.close();
        return path;
    }
};

// ---- time ----

// Dispatches this thread's messages (the players' notifications) for a while.
void pumpFor(DWORD milliseconds) {
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

// MCI devices that this process has open, of any type.
DWORD openMciDevices() {
    DWORD count = 0;
    MCI_SYSINFO_PARMSA request{};
    request.lpstrReturn = reinterpret_cast<LPSTR>(&count);
    request.dwRetSize = sizeof count;
    mciSendCommandA(MCI_ALL_DEVICE_ID, MCI_SYSINFO, MCI_SYSINFO_QUANTITY | MCI_SYSINFO_OPEN,
                    reinterpret_cast<DWORD_PTR>(&request));
    return count;
}

constexpr int kToneMs = 1500;

}  // namespace

TEST_CASE("mixer: device 0's master line with its volume and mute") {
    Win32AudioMixer mixer;
    REQUIRE(mixer.deviceCount() >= 1);
    REQUIRE(mixer.destinationCount() >= 1);
    CHECK(mixer.lineName(0, -1) == "Master Volume");
    CHECK(mixer.lineName(mixer.destinationCount(), -1).empty());

    RawMasterLine raw;
    const DWORD oldLevel = raw.level();
    const DWORD oldMute = raw.mute();

    SUBCASE("levels are written and read unscaled, as the system holds them") {
        // The sound server gives some levels back one lower (30000 reads 29999).
        // Instead of allowing a margin, the component must give exactly what the
        // system's own set-and-read gives for the same level.
        for (int level : {30000, 0, 65535, 20000, 40000, 1}) {
            CAPTURE(level);
            const DWORD settled = raw.settledLevel(static_cast<DWORD>(level));
            CHECK(std::abs(static_cast<int>(settled) - level) <= 1);  // the system's own behaviour
            mixer.setVolume(0, -1, level, -1, -1);
            CHECK(raw.level() == settled);
            int left = -2, right = -2, mute = -2;
            mixer.getVolume(0, -1, left, right, mute);
            CHECK(left == static_cast<int>(settled));
            CHECK(right == left);  // uniform: one value for both channels
        }
    }
    SUBCASE("mute on and off, the level untouched; -1 leaves each alone") {
        raw.setLevel(20000);
        const int level = static_cast<int>(raw.level());
        mixer.setVolume(0, -1, -1, -1, 1);
        int left, right, mute;
        mixer.getVolume(0, -1, left, right, mute);
        CHECK(mute == 1);
        CHECK(raw.mute() == 1);
        CHECK(left == level);
        mixer.setVolume(0, -1, -1, -1, 0);
        CHECK(raw.mute() == 0);
        mixer.setVolume(0, -1, 50000, -1, -1);
        CHECK(raw.mute() == 0);
    }
    SUBCASE("a missing destination or source line reads -1 and writes nothing") {
        raw.setLevel(20000);
        const DWORD level = raw.level();
        for (auto [destination, line] : {std::pair{mixer.destinationCount(), -1}, std::pair{-1, -1},
                                          std::pair{0, 1000}, std::pair{0, -2}}) {
            CAPTURE(destination);
            CAPTURE(line);
            int left = 7, right = 7, mute = 7;
            mixer.getVolume(destination, line, left, right, mute);
            CHECK(left == -1);
            CHECK(right == -1);
            CHECK(mute == -1);
            mixer.setVolume(destination, line, 100, 100, 1);
            CHECK(raw.level() == level);
            CHECK(raw.mute() == 0);
        }
    }
    raw.setLevel(oldLevel);
    raw.setMute(oldMute);
}

TEST_CASE("sound modes on the real mixer: the master volume during and after the show") {
    // The level our code writes is checked exactly; the level the system then
    // reads is checked against what this process's mixer makes of that write,
    // which 32-bit Wine makes one step lower than 64-bit Wine does.
    struct Case {
        const char* name;
        int mode, stored;
        int level, mute;  // before
        int duringMute;   // while the show runs
        int afterMute;    // after its end
    };
    const Case cases[] = {
        {"mode 0 silences", 0, -1, 40000, 0, 0, 0},
        {"mode 1 never touches", 1, 30000, 20000, 1, 1, 1},
        {"mode 7 with a stored level", 7, 30000, 20000, 0, 0, 0},
        {"mode 2, nothing stored, muted", 2, -1, 20000, 1, 0, 0},
    };
    RawMasterLine raw;
    const DWORD oldLevel = raw.level();
    const DWORD oldMute = raw.mute();
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        raw.setLevel(static_cast<DWORD>(c.level));
        raw.setMute(static_cast<DWORD>(c.mute));
        const int before = static_cast<int>(raw.level());  // what the show reads at load
        const bool touches = c.mode != 1;
        const int wantedDuring = !touches ? -1 : c.mode == 0 ? 0 : c.stored != -1 ? c.stored : before;
        {
            Win32AudioMixer mixer;
            testing::RecordingMixer recorded(mixer);
            Win32MediaPlayer player;
            testing::FakeTimer timer;
            ShowSound sound(recorded, player, timer);
            sound.applySoundMode(c.mode, c.stored);
            CHECK(raw.mute() == static_cast<DWORD>(c.duringMute));
            const auto during = testing::judgeLastWrite(recorded, mixer, wantedDuring);
            CHECK(during.written == during.wanted);
            CHECK(during.reads == during.settled);
            CHECK(static_cast<int>(raw.level()) == during.reads);
            if (!touches) CHECK(during.reads == before);

            sound.restoreMasterVolume();
            CHECK(raw.mute() == static_cast<DWORD>(c.afterMute));
            const int rawAfter = static_cast<int>(raw.level());
            // The level read at load is what goes back.
            const auto after = testing::judgeLastWrite(recorded, mixer, touches ? before : -1);
            CHECK(after.written == after.wanted);
            CHECK(after.reads == after.settled);
            CHECK(rawAfter == after.reads);
            if (!touches) CHECK(rawAfter == before);
        }
    }
    SUBCASE("a show that ends at load never touches the volume") {
        raw.setLevel(12345);
        raw.setMute(1);
        const DWORD before = raw.level();
        {
            Win32AudioMixer mixer;
            Win32MediaPlayer player;
            testing::FakeTimer timer;
            ShowSound sound(mixer, player, timer);
            sound.restoreMasterVolume();
        }
        CHECK(raw.level() == before);
        CHECK(raw.mute() == 1);
    }
    raw.setLevel(oldLevel);
    raw.setMute(oldMute);
}

TEST_CASE("media player: a WAV plays to its end, and plays again from the start") {
    MusicFolder folder;
    Win32MediaPlayer player;
    player.setFileName(folder.write("tone.wav", toneWav(kToneMs)));
    player.open();
    REQUIRE(player.isOpen());
    CHECK(openMciDevices() == 1);
    CHECK(player.length() >= kToneMs - 5);
    CHECK(player.length() <= kToneMs + 5);
    CHECK(player.position() == 0);

    // Sampled every few milliseconds: the position only grows, passes through
    // several values on its way, reaches the length no sooner than the piece
    // could have been heard, and stays there.
    player.play();
    const DWORD start = GetTickCount();
    std::vector<std::int64_t> seen;
    DWORD endedAfter = 0;
    while (GetTickCount() - start < kToneMs + 3000) {
        pumpFor(10);
        const std::int64_t position = player.position();
        if (!seen.empty()) CHECK(position >= seen.back());
        if (seen.empty() || position != seen.back()) seen.push_back(position);
        if (position == player.length() && endedAfter == 0) endedAfter = GetTickCount() - start;
        if (endedAfter != 0 && GetTickCount() - start > endedAfter + 300) break;
    }
    CHECK(seen.size() >= 4);
    CHECK(seen.back() == player.length());
    CHECK(endedAfter >= kToneMs - 50);
    MESSAGE("positions seen: ", seen.size(), ", end after ", endedAfter, " ms");

    player.play();  // at the end: from the start again
    pumpFor(300);
    CHECK(player.position() > 0);
    CHECK(player.position() < player.length());

    player.stop();
    const std::int64_t stopped = player.position();
    pumpFor(200);
    CHECK(player.position() == stopped);
    player.rewind();
    CHECK(player.position() == 0);

    player.close();
    CHECK_FALSE(player.isOpen());
    CHECK(openMciDevices() == 0);
    player.close();  // nothing open: nothing happens
}

TEST_CASE("media player: without an open device") {
    Win32MediaPlayer player;
    CHECK_FALSE(player.isOpen());
    CHECK_THROWS_WITH_AS(player.play(), "No MCI device open", AppError);
    CHECK_THROWS_WITH_AS(player.stop(), "No MCI device open", AppError);
    CHECK_THROWS_WITH_AS(player.rewind(), "No MCI device open", AppError);
    CHECK_THROWS_WITH_AS(player.position(), "No MCI device open", AppError);
    CHECK_NOTHROW(player.close());
}

TEST_CASE("media player: files that cannot be opened raise the system's text and leave nothing open") {
    MusicFolder folder;
    const std::string tone = folder.write("tone.wav", toneWav(kToneMs));
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"missing", folder.dataPath() + "missing.wav"},
        {"garbage bytes", folder.write("garbage.wav", std::string(4000, '\x5A'))},
        {"unknown extension", folder.write("tone.qqq", toneWav(200))},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Win32MediaPlayer player;
        player.setFileName(tone);
        player.open();  // a playing piece is closed by the next open, even a failing one
        player.play();
        player.setFileName(c.path);
        std::string message;
        try {
            player.open();
        } catch (const AppError& e) {
            message = e.what();
        }
        CHECK_FALSE(message.empty());
        CHECK(message != "No MCI device open");
        const std::string report = std::string(c.name) + ": " + message;
        MESSAGE(report);
        CHECK_FALSE(player.isOpen());
        CHECK(openMciDevices() == 0);
    }
}

TEST_CASE("media player: a file name is only a file name") {
    // Quotes, blanks, a semicolon, parentheses and the words of an open command
    // must reach the system as the element's name and nothing else.
    MusicFolder folder;
    const std::string name = "it's (a) song; type sequencer alias x wait.wav";
    Win32MediaPlayer player;
    player.setFileName(folder.write(name, toneWav(kToneMs)));
    player.open();
    REQUIRE(player.isOpen());
    CHECK(player.length() >= kToneMs - 5);
    CHECK(player.length() <= kToneMs + 5);
    CHECK(openMciDevices() == 1);
    CHECK(mciGetDeviceIDA("x") == 0);
    MCI_GETDEVCAPS_PARMS caps{};
    caps.dwItem = MCI_GETDEVCAPS_DEVICE_TYPE;
    CHECK(mciSendCommandA(player.deviceId(), MCI_GETDEVCAPS, MCI_GETDEVCAPS_ITEM | MCI_WAIT,
                          reinterpret_cast<DWORD_PTR>(&caps)) == 0);
    CHECK(caps.dwReturn == MCI_DEVTYPE_WAVEFORM_AUDIO);  // chosen by the extension, not by "type"
    player.play();
    pumpFor(300);
    CHECK(player.position() > 0);
    player.close();
    CHECK(openMciDevices() == 0);
}

TEST_CASE("slide music on the real player: looping restarts within 500 ms of the end, else it stops") {
    MusicFolder folder;
    folder.write("tone.wav", toneWav(kToneMs));
    Win32AudioMixer mixer;
    Win32MediaPlayer player;
    testing::FakeTimer fakeLoopTimer;
    ShowSound sound(mixer, player, fakeLoopTimer);

    // The loop timer as the show window runs it: a tick at the interval the show
    // set while it is on. Between ticks the position is sampled every few
    // milliseconds to see when the piece ends. A piece found at its end after the
    // previous tick must be playing right after this one.
    //
    // The promise is a restart within 500 ms of the end: the silence until the
    // tick came plus the tick's own work. The show's timer may end up anywhere
    // against the piece, so each piece gets the worst case: a tick at the last
    // look that found it still playing (such a tick does nothing, so it is
    // counted, not made), and the next one a whole interval later. A tick that
    // came late (the machine's lateness, measured as the tick spacing beyond the
    // timer's interval) may add its lateness to that. The tick's own work is a
    // stop, a seek and a play that return at once, taking only the machine's
    // time, never a wait of the program's: that time is allowed as this machine,
    // in this run, takes it for the same calls made directly (the baseline),
    // not as a stretched constant, so that a slower processor's allowance
    // cannot hide a wait. How long a piece takes to reach its end is up to the
    // machine: a run watches until it has seen the ends it needs, within a
    // stretched limit.
    constexpr DWORD kRestartWithinMs = 500;
    constexpr DWORD kSchedulingSlackMs = 100;
    struct Run {
        int ends = 0;  // times the piece was seen reaching its end
        int restarts = 0;
        DWORD longestSilence = 0;  // until the tick, and the tick's own time
        DWORD shortestSilence = ~DWORD(0);
        DWORD longestTickGap = 0;
        DWORD longestTick = 0;
        bool endedLast = false;
    };
    DWORD allowedTickMs = 0;  // set by the looping case from its baseline
    // Runs until `done` (given the run so far and the time since the last end
    // seen) or the stretched `limitMs` passed.
    auto run = [&](const std::function<bool(const Run&, DWORD)>& done, DWORD limitMs) {
        Run r;
        const DWORD start = GetTickCount();
        const auto limit = static_cast<DWORD>(e2e::timeLimitMs(limitMs));
        DWORD lastTick = start;
        DWORD endedAt = 0;
        bool atEnd = false;
        DWORD lookedBefore = start;  // the previous look at the position
        while (GetTickCount() - start < limit) {
            pumpFor(5);
            DWORD now = GetTickCount();
            if (done(r, now - endedAt)) break;
            const bool endNow = player.position() >= player.length();
            if (endNow && !atEnd) {
                endedAt = now;
                lastTick = lookedBefore;  // the worst phase: a tick came just before the end
                ++r.ends;
            }
            atEnd = endNow;
            lookedBefore = now;
            if (now - lastTick < fakeLoopTimer.interval()) continue;
            const DWORD gap = now - lastTick;
            lastTick = now;
            if (!fakeLoopTimer.enabled()) continue;
            sound.onLoopTimer();
            const DWORD tickMs = GetTickCount() - now;
            if (!atEnd) continue;
            const bool restarted = player.position() < player.length();
            CHECK(restarted);
            if (!restarted) continue;
            ++r.restarts;
            const DWORD silence = now - endedAt + tickMs, late = gap - fakeLoopTimer.interval();
            r.longestSilence = std::max(r.longestSilence, silence);
            r.shortestSilence = std::min(r.shortestSilence, silence);
            r.longestTickGap = std::max(r.longestTickGap, gap);
            r.longestTick = std::max(r.longestTick, tickMs);
            CAPTURE(silence);
            CAPTURE(gap);
            CAPTURE(tickMs);
            CAPTURE(allowedTickMs);
            CHECK(silence <= kRestartWithinMs + late + allowedTickMs);
            atEnd = false;
        }
        r.endedLast = atEnd;
        return r;
    };

    SUBCASE("looping") {
        // The baseline: a short piece played to its end, then stopped, sought to
        // its start and played, as a tick does, on this machine now; the longest
        // of a few, twice over, and a slack for the scheduler.
        folder.write("short.wav", toneWav(300));
        DWORD baselineMs = 0;
        {
            Win32MediaPlayer probe;
            probe.setFileName(folder.dataPath() + "short.wav");
            probe.open();
            REQUIRE(probe.isOpen());
            for (int i = 0; i < 3; ++i) {
                probe.play();
                const DWORD started = GetTickCount();
                while (probe.position() < probe.length() && GetTickCount() - started < e2e::timeLimitMs(3000))
                    pumpFor(5);
                REQUIRE(probe.position() >= probe.length());
                const DWORD before = GetTickCount();
                probe.stop();
                probe.rewind();
                probe.play();
                baselineMs = std::max(baselineMs, GetTickCount() - before);
                REQUIRE(probe.position() < probe.length());
            }
            probe.close();
        }
        allowedTickMs = 2 * baselineMs + kSchedulingSlackMs;

        sound.startSlideMusic(folder.dataPath(), "tone.wav", "True");
        REQUIRE(fakeLoopTimer.enabled());
        CHECK(fakeLoopTimer.interval() <= kRestartWithinMs);  // it looks often enough to keep the promise
        // Two ends, each answered by a restart.
        Run r = run([](const Run& sofar, DWORD) { return sofar.restarts >= 2; }, 4 * kToneMs + 1000);
        CHECK(r.ends == 2);
        CHECK(r.restarts == 2);
        // Each silence was the worst case, most of an interval: shorter, a tick
        // came that should not have.
        CHECK(r.shortestSilence >= fakeLoopTimer.interval() / 2);
        MESSAGE("restarts: ", r.restarts, ", silences ", r.shortestSilence, " to ", r.longestSilence,
                " ms, longest tick gap ", r.longestTickGap, " ms, longest restarting tick ", r.longestTick,
                " ms, baseline seek and play ", baselineMs, " ms");
    }
    SUBCASE("not looping") {
        sound.startSlideMusic(folder.dataPath(), "tone.wav", "TRUE ");
        REQUIRE_FALSE(fakeLoopTimer.enabled());
        // At its end, and still there well after any tick would have come.
        Run r = run([](const Run& sofar, DWORD sinceEnd) { return sofar.ends >= 1 && sinceEnd >= 2 * kRestartWithinMs; },
                    kToneMs + 2000);
        CHECK(r.ends == 1);
        CHECK(r.restarts == 0);
        CHECK(r.endedLast);
    }
    SUBCASE("a missing or unplayable file: nothing opens, nothing raises, the ticks do nothing") {
        folder.write("garbage.wav", std::string(4000, '\x5A'));
        for (const char* name : {"missing.wav", "garbage.wav"}) {
            CAPTURE(name);
            sound.startSlideMusic(folder.dataPath(), "tone.wav", "");
            CHECK(player.isOpen());
            CHECK_NOTHROW(sound.startSlideMusic(folder.dataPath(), name, "true"));
            CHECK_FALSE(player.isOpen());
            CHECK(fakeLoopTimer.enabled());
            CHECK_NOTHROW(sound.onLoopTimer());
            CHECK(openMciDevices() == 0);
        }
    }
}
