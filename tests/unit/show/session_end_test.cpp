// The end of a session while the show runs: the system ends the process right
// after the show has answered WM_ENDSESSION, so everything the show changed must
// be put back by then, in the order of a normal end. If the process goes on after
// all, nothing is put back a second time.
#include "show/show_controller.h"
#include "show/show_controller_probe.h"

#include "base/error.h"
#include "fakes/fake_full_screen_window.h"
#include "fakes/fake_password_system.h"
#include "fakes/fake_show_system.h"
#include "fakes/memory_ini_file.h"
#include "show/show_data_folder.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace ssaver;
using test::ShowDataFolder;
using testing::FakeFullScreenWindow;
using testing::FakePasswordSystem;
using testing::FakeShowSystem;
using testing::MemoryIniFile;
using testing::ShowControllerProbe;

namespace {

// The fake system, with every restoring call also written into one shared log,
// so the order across the system and the show's volume can be checked.
class LoggingShowSystem : public FakeShowSystem {
public:
    explicit LoggingShowSystem(std::vector<std::string>& log) : log_(log) {}
    bool changeDisplayMode(const DisplayMode& requested) override {
        log_.push_back("display mode " + std::to_string(requested.width));
        return FakeShowSystem::changeDisplayMode(requested);
    }
    void setScreenSaverRunning(bool running) override {
        log_.push_back(running ? "flag set" : "flag cleared");
        FakeShowSystem::setScreenSaverRunning(running);
    }
    void showTaskbar(bool show) override {
        log_.push_back(show ? "taskbar shown" : "taskbar hidden");
        if (show && failShowingTaskbar) throw AppError("Taskbar not found");
        FakeShowSystem::showTaskbar(show);
    }
    bool failShowingTaskbar = false;
    int showCursor(bool show) override {
        const int counter = FakeShowSystem::showCursor(show);
        if (show && counter == 0) log_.push_back("cursor shown");
        return counter;
    }

private:
    std::vector<std::string>& log_;
};

class LoggingVolume : public ShowVolume, public SlideStarter {
public:
    explicit LoggingVolume(std::vector<std::string>& log) : log_(log) {}
    void applySoundMode(int, int) override { log_.push_back("volume set"); }
    void restoreMasterVolume() override { log_.push_back("volume restored"); }
    void showNextSlide() override {}

private:
    std::vector<std::string>& log_;
};

// A running show that switched to 800 x 600 and was asked for its launch text (F12).
struct SessionRig {
    SessionRig() {
        ini.set("Path", folder.dataPath());
        show.setShowVolume(&volume);
        show.setSlideStarter(&volume);
        window.filter = [this](QueuedMessage& m) { show.filterInputMessage(m); };
        folder.writeShow();
        show.load();
        show.present();
        show.activate();
        ShowControllerProbe::input(show).launchRequested = true;
        log.clear();
    }
    std::string launchFile() const { return folder.file(kLaunchRequestFile); }

    std::vector<std::string> log;
    ShowDataFolder folder;
    MemoryIniFile ini;
    LoggingShowSystem system{log};
    FakeFullScreenWindow window;
    FakePasswordSystem passwords;
    LoggingVolume volume{log};
    ShowController show{window, system, passwords, ini, window.services};
};

const std::vector<std::string> kEverythingPutBack = {
    "flag cleared", "cursor shown", "taskbar shown", "display mode 1280", "volume restored",
};

}  // namespace

TEST_CASE("the end of a session puts back everything at once, in the order of a normal end, and writes the launch request") {
    SessionRig rig;
    REQUIRE(rig.system.screenWidth() == 800);
    REQUIRE_FALSE(rig.system.taskbarVisible);

    rig.show.endSession();
    CHECK(rig.log == kEverythingPutBack);
    CHECK(rig.system.screenWidth() == 1280);
    CHECK_FALSE(rig.system.screenSaverRunning);
    CHECK(rig.system.cursorCounter == 0);
    CHECK(rig.system.taskbarVisible);
    CHECK(fileExists(rig.launchFile()));
}

TEST_CASE("after the end of a session nothing is put back twice, however the process goes on") {
    struct Case {
        const char* name;
        void (*after)(SessionRig&);
    };
    const Case cases[] = {
        {"a second end of the session", [](SessionRig& r) { r.show.endSession(); }},
        {"the normal close and destroy",
         [](SessionRig& r) {
             r.show.requestClose();
             r.show.onCloseTimer();
             if (r.show.mayClose()) r.show.close();
             r.show.teardown();
         }},
        {"the destroy alone", [](SessionRig& r) { r.show.teardown(); }},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        SessionRig rig;
        rig.show.endSession();
        REQUIRE(rig.log == kEverythingPutBack);
        removeFile(rig.launchFile());
        // Somebody switches the mode again meanwhile: a second restore would undo it.
        rig.system.mode.width = 1024;
        rig.log.clear();
        c.after(rig);
        CHECK(rig.log.empty());
        CHECK_FALSE(fileExists(rig.launchFile()));
    }
}

TEST_CASE("a close that fails at the end of a session still lets the teardown put back the mode and the volume") {
    SessionRig rig;
    rig.system.failShowingTaskbar = true;
    CHECK_THROWS_WITH_AS(rig.show.endSession(), "Taskbar not found", AppError);
    CHECK(rig.log == kEverythingPutBack);
    CHECK(rig.system.screenWidth() == 1280);
    CHECK(fileExists(rig.launchFile()));
    // Neither half runs again when the window is destroyed after all.
    rig.log.clear();
    rig.show.teardown();
    CHECK(rig.log.empty());
}

TEST_CASE("a session that ends after the show's close puts back only what the close left") {
    SessionRig rig;
    rig.show.requestClose();
    rig.show.close();
    CHECK(rig.log == std::vector<std::string>{"flag cleared", "cursor shown", "taskbar shown"});
    rig.log.clear();
    rig.show.endSession();
    CHECK(rig.log == std::vector<std::string>{"display mode 1280", "volume restored"});
    CHECK(fileExists(rig.launchFile()));
    rig.log.clear();
    rig.show.teardown();
    CHECK(rig.log.empty());
}

TEST_CASE("a session that ends while a failed load is closing puts back what the close would have") {
    ShowDataFolder empty;
    MemoryIniFile ini;
    ini.set("Path", empty.dataPath());
    std::vector<std::string> log;
    LoggingShowSystem system(log);
    FakeFullScreenWindow window;
    FakePasswordSystem passwords;
    ShowController show(window, system, passwords, ini, window.services);
    show.load();
    REQUIRE(show.mayClose());
    show.endSession();
    // Nothing was switched: only the close's unconditional steps run, once.
    CHECK(log == std::vector<std::string>{"flag cleared", "cursor shown", "taskbar shown"});
    log.clear();
    show.onCloseTimer();
    show.close();
    show.teardown();
    CHECK(log.empty());
}
