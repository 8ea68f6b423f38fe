// Every way a show can end, run as a whole show over the fake platform: the
// controller, the real slide sequencer, transition component and sound, wired as
// the Win32 show window wires them, with each event's errors shown in an "error
// box" as the window does. Each row checks mid-show that the system state really was
// changed, and at the end that the screen-saver-running flag, the cursor, the
// taskbar, the display mode and the master volume are what that ending leaves.
#include "show/show_controller.h"
#include "show/show_controller_probe.h"

#include "base/error.h"
#include "base/file.h"
#include "fakes/fake_audio_mixer.h"
#include "fakes/fake_full_screen_window.h"
#include "fakes/fake_media_player.h"
#include "fakes/fake_password_system.h"
#include "fakes/fake_show_system.h"
#include "fakes/memory_ini_file.h"
#include "imaging/bmp_file.h"
#include "show/music_and_volume.h"
#include "show/show_data_folder.h"
#include "show/slide_sequencer.h"
#include "transition/pic_show.h"
#include "transition/transition_test_host.h"

#include <doctest/doctest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace ssaver;
using test::ShowDataFolder;
using testing::FakeAudioMixer;
using testing::FakeClock;
using testing::FakeFullScreenWindow;
using testing::FakeMediaPlayer;
using testing::FakeMixerLine;
using testing::FakePasswordSystem;
using testing::FakeShowSystem;
using testing::ShowControllerProbe;
using testing::MemoryIniFile;
using testing::QueueHost;

namespace {

const DisplayMode kStartMode{1280, 1024, 32, 75, kDmBitsPerPel | kDmPelsWidth | kDmPelsHeight | kDmDisplayFrequency};
constexpr int kStartVolume = 40000;

// The show window closes the way the window layer closes it: the close query, then
// close, then the end of the message loop.
class ClosingWindow : public FakeFullScreenWindow {
public:
    void close() override {
        FakeFullScreenWindow::close();
        if (onClose) onClose();
    }
    std::function<void()> onClose;
};

// A whole show on an NT-family system unless the row asks for a Windows 9x
// password. Events go through guarded(), which records the error box's text.
struct EndingRig : private SlideStage, private ShowVolume, private SlideMusic {
    explicit EndingRig(std::deque<bool> passwordAnswers) {
        if (!passwordAnswers.empty()) passwords = FakePasswordSystem::win9xWithPassword(std::move(passwordAnswers));
        ini.set("Path", folder.dataPath());
        window.filter = [this](QueuedMessage& m) { show.filterInputMessage(m); };
        window.onClose = [this] {
            if (!show.mayClose()) return;
            guarded([&] { show.close(); });
            closed = true;
        };
        picShow.setThreaded(false);
        picShow.setAreaSize(64, 48);
        picShow.setOnComplete([this] { guarded([&] { slides.onTransitionDone(); }); });
        show.setShowVolume(this);
        show.setSlideStarter(&slides);
        slides.setMusic(this);
    }

    template <typename Handler>
    void guarded(Handler&& handler) {
        try {
            handler();
        } catch (const std::exception& e) {
            errorBoxes.push_back(errorBoxText(e.what()));
        }
    }

    // The window's creation, then its showing and first activation.
    void create() { guarded([&] { show.load(); }); }
    void showAndActivate() {
        guarded([&] { show.present(); });
        guarded([&] { show.activate(); });
    }
    void key(std::uintptr_t vk) { window.deliver({kWmKeyDown, vk, 0, 0}); }
    void mouse(std::uint32_t message, int x, int y) { window.deliver({message, 0, x, y}); }
    void slideTick() {
        REQUIRE(window.fakeTransitionTimer.enabled());
        guarded([&] { slides.onSlideTimer(); });
    }
    void closeTick() {
        REQUIRE(window.fakeCloseTimer.enabled());
        guarded([&] { show.onCloseTimer(); });
    }
    void destroy() { guarded([&] { show.teardown(); }); }

    ShowDataFolder folder;
    MemoryIniFile ini;
    FakeShowSystem system;
    ClosingWindow window;
    FakePasswordSystem passwords;
    FakeAudioMixer mixer{1, true, {FakeMixerLine{.left = kStartVolume, .right = kStartVolume, .mute = 1}}};
    FakeMediaPlayer player;
    ShowSound sound{mixer, player, window.fakeLoopTimer};
    QueueHost host;
    FakeClock clock;
    PicShow picShow{host, clock};
    ShowController show{window, system, passwords, ini, window.services};
    SlideSequencer slides{*this, picShow, window.services};

    std::vector<std::string> errorBoxes;
    bool closed = false;

private:
    // SlideStage: the window's size, as the Win32 show window gives it.
    int showWidth() override { return window.bounds.width(); }
    int showHeight() override { return window.bounds.height(); }
    int randomBelow(int) override { return 0; }
    void requestClose() override { show.requestClose(); }
    // ShowVolume and SlideMusic: the show's one ShowSound.
    void applySoundMode(int mode, int storedVolume) override { sound.applySoundMode(mode, storedVolume); }
    void restoreMasterVolume() override { sound.restoreMasterVolume(); }
    void startSlideMusic(const std::string& name, const std::string& loopLine) override {
        sound.startSlideMusic(window.services.loaded.dataPath, name, loopLine);
    }
};

// Settings that change what can be changed: sound mode 0 (silent) and display
// mode 1 (800 x 600); one window over the primary monitor; pictures at their own size.
std::vector<std::string> showSettings() {
    std::vector<std::string> lines = ShowDataFolder::settingsLines();
    lines[24 - 1] = "0";
    lines[33 - 1] = "1";
    lines[34 - 1] = "1";
    lines[48 - 1] = "False";
    return lines;
}

Bitmap solid(int width, int height, std::uint8_t shade) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x) picture.row(y)[x] = shade;
    return picture;
}

// Two slides, each a bitmap shown for 5 seconds at once (style 128).
void twoSlides(const ShowDataFolder& folder) {
    writeBmpFile(folder.file("Image001.bmp"), solid(32, 24, 60));
    writeBmpFile(folder.file("Image002.bmp"), solid(32, 24, 120));
    folder.write("Image001.dat", "5\r\n128\r\n1\r\n");
    folder.write("Image002.dat", "5\r\n128\r\n1\r\n");
    folder.writeSettings(showSettings());
}

// What a show changed on the way, and so must have put back by its end.
struct Changes {
    bool placed = false;        // present ran: window on the screen, taskbar hidden
    bool flagSet = false;       // screen-saver-running flag set
    bool switched = false;      // display at 800 x 600
    bool cursorHidden = false;  // cursor display counter at -1
    bool volumeSet = false;     // sound mode 0 applied: level 0, mute off
};
constexpr Changes kWholeShow{
    .placed = true, .flagSet = true, .switched = true, .cursorHidden = true, .volumeSet = true};

struct Ending {
    const char* name;
    void (*prepare)(const ShowDataFolder&);
    std::deque<bool> passwordAnswers;  // empty: no password applies
    void (*during)(EndingRig&);        // while the show runs, without ending it
    void (*end)(EndingRig&);           // what ends it
    Changes changes;
    std::vector<std::string> errorBoxes;
    std::optional<std::string> launchRequest;
};

void nothing(EndingRig&) {}

}  // namespace

TEST_CASE("every way of ending a show puts back what that ending changed") {
    const std::vector<std::string> none;
    const Ending endings[] = {
        {"a key", twoSlides, {}, nothing, [](EndingRig& r) { r.key('A'); },
         kWholeShow, none, std::nullopt},
        {"a left click", twoSlides, {}, nothing, [](EndingRig& r) { r.mouse(kWmLButtonDown, 300, 200); },
         kWholeShow, none, std::nullopt},
        {"a right click", twoSlides, {}, nothing, [](EndingRig& r) { r.mouse(kWmRButtonDown, 300, 200); },
         kWholeShow, none, std::nullopt},
        {"a mouse move of 6 pixels", twoSlides, {}, [](EndingRig& r) { r.mouse(kWmMouseMove, 300, 200); },
         [](EndingRig& r) { r.mouse(kWmMouseMove, 306, 200); },
         kWholeShow, none, std::nullopt},
        {"Esc", twoSlides, {}, nothing, [](EndingRig& r) { r.key(kVkEscape); },
         kWholeShow, none, std::nullopt},
        {"F12", twoSlides, {}, nothing, [](EndingRig& r) { r.key(kVkF12); },
         kWholeShow, none, "Go\r\n"},
        {"Windows 9x password refused on a click, accepted on a key", twoSlides, {false, true},
         [](EndingRig& r) { r.mouse(kWmLButtonDown, 300, 200); }, [](EndingRig& r) { r.key('A'); },
         kWholeShow, none, std::nullopt},
        {"no first picture", [](const ShowDataFolder& f) { twoSlides(f); removeFile(f.file("Image001.bmp")); },
         {}, nothing, nothing,
         Changes{}, none, std::nullopt},
        {"no Data.dat", [](const ShowDataFolder& f) { twoSlides(f); removeFile(f.file("Data.dat")); },
         {}, nothing, nothing,
         Changes{.cursorHidden = true}, none, std::nullopt},
        {"a 48-line Data.dat: error box while loading, then a key",
         [](const ShowDataFolder& f) {
             twoSlides(f);
             std::vector<std::string> lines = showSettings();
             lines.resize(48);
             f.writeSettings(lines);
         },
         {}, nothing, [](EndingRig& r) { r.key('A'); },
         Changes{.placed = true, .cursorHidden = true, .volumeSet = true}, {"'' is not a valid integer value."},
         std::nullopt},
        {"a broken first bitmap: error box at activation, then a key",
         [](const ShowDataFolder& f) {
             twoSlides(f);
             f.write("Image001.bmp", "BM this is not a bitmap");
         },
         {}, nothing, [](EndingRig& r) { r.key('A'); },
         kWholeShow, {"Bitmap image is not valid."}, std::nullopt},
        {"a broken bitmap for slide 2: error box at its tick, then a key",
         [](const ShowDataFolder& f) {
             twoSlides(f);
             f.write("Image002.bmp", "BM this is not a bitmap");
         },
         {}, [](EndingRig& r) { r.slideTick(); }, [](EndingRig& r) { r.key('A'); },
         kWholeShow, {"Bitmap image is not valid."}, std::nullopt},
        {"slide 1 gone at the wrap-around: the sequencer closes the show", twoSlides, {},
         [](EndingRig& r) { REQUIRE(removeFile(r.folder.file("Image001.dat"))); },
         [](EndingRig& r) {
             r.slideTick();
             r.slideTick();
         },
         kWholeShow, none, std::nullopt},
    };

    for (const Ending& c : endings) {
        INFO(std::string(c.name));
        const Changes& changed = c.changes;
        EndingRig rig(c.passwordAnswers);
        c.prepare(rig.folder);

        rig.create();
        rig.showAndActivate();
        c.during(rig);

        // Mid-show: the state the row's ending must put back really was changed.
        CHECK(ShowControllerProbe::closeRequested(rig.show) == !changed.placed);
        CHECK_FALSE(rig.closed);
        CHECK(rig.system.screenSaverRunning == changed.flagSet);
        CHECK(rig.system.cursorCounter == (changed.cursorHidden ? -1 : 0));
        CHECK(rig.system.taskbarVisible == !changed.placed);
        CHECK(rig.system.screenWidth() == (changed.switched ? 800 : 1280));
        CHECK(rig.system.screenHeight() == (changed.switched ? 600 : 1024));
        CHECK(rig.mixer.master().left == (changed.volumeSet ? 0 : kStartVolume));
        CHECK(rig.mixer.master().mute == (changed.volumeSet ? 0 : 1));
        if (changed.placed) {
            CHECK(rig.window.bounds == Rect{0, 0, rig.system.screenWidth(), rig.system.screenHeight()});
        } else {
            CHECK(rig.window.bounds.left == -1000);
            CHECK(rig.window.bounds.top == -1000);
        }

        c.end(rig);
        CHECK(ShowControllerProbe::closeRequested(rig.show));
        rig.closeTick();
        CHECK(rig.closed);
        rig.destroy();

        // The end: everything back as that ending leaves it.
        const std::vector<bool> setAndCleared{true, false}, clearedOnly{false};
        CHECK(rig.system.screenSaverRunningCalls == (changed.flagSet ? setAndCleared : clearedOnly));
        CHECK(rig.system.cursorCounter == 0);
        const std::vector<bool> hiddenAndShown{false, true}, shownOnly{true};
        CHECK(rig.system.taskbarCalls == (changed.placed ? hiddenAndShown : shownOnly));
        CHECK(rig.system.mode == kStartMode);
        CHECK(rig.system.modeChanges.size() == (changed.switched ? 2u : 0u));
        CHECK(rig.mixer.master().left == kStartVolume);
        if (changed.volumeSet) {
            CHECK(rig.mixer.master().mute == 0);  // the mute is not put back
        } else {
            CHECK(rig.mixer.master().mute == 1);
            CHECK(rig.mixer.reads == 0);
            CHECK(rig.mixer.writes == 0);
        }
        CHECK(rig.errorBoxes == c.errorBoxes);
        CHECK(rig.passwords.answers.empty());
        const std::string launchFile = rig.folder.file(kLaunchRequestFile);
        CHECK(fileExists(launchFile) == c.launchRequest.has_value());
        if (c.launchRequest && fileExists(launchFile)) CHECK(readWholeFile(launchFile) == *c.launchRequest);
    }
}
