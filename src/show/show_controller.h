#pragma once
// ShowController: the full-screen show window's life. It loads the show
// settings, prepares the screen (display mode, screen-saver-running flag,
// taskbar, covers on the other monitors), installs the input watch, starts the
// slides, and at the end puts back every piece of system-wide state it changed.
// requestClose is the only way the show ends. The window (win32/win32_show_window.h)
// calls the events below in the window layer's order (win32/window.h) and does
// what FullScreenWindow asks.
#include "data/ini_file.h"
#include "data/launch_request_file.h"
#include "data/show_settings.h"
#include "data/show_settings_file.h"
#include "show/input_watch.h"
#include "show/saver_password_check.h"
#include "show/show_services.h"
#include "show/show_system.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ssaver {

namespace testing {
struct ShowControllerProbe;
}

// The window and its components as the show's logic drives them.
class FullScreenWindow {
public:
    virtual ~FullScreenWindow() = default;
    virtual void moveTo(int left, int top) = 0;
    virtual void setShowBounds(const Rect& bounds) = 0;
    // A cover window owned by the show window, shown, in `color`, over `bounds`.
    virtual void createCoverWindow(const Rect& bounds, std::uint32_t color) = 0;
    // Lays the transition component out over the client area again.
    virtual void alignPictureArea() = 0;
    virtual void processMessages() = 0;
    virtual void setBackgroundColor(std::uint32_t color) = 0;  // the background panel
    virtual bool stripVisible() = 0;                           // the caption strip
    virtual void setStripVisible(bool visible) = 0;
    virtual void setStripColor(std::uint32_t color) = 0;
    virtual void setStripTextColor(std::uint32_t color) = 0;
    virtual void setStripText(const std::string& text) = 0;
    // Moves the application window directly below the topmost window above it.
    virtual void raiseApplication() = 0;
    // Makes the input watch the application-wide message hook.
    virtual void installInputFilter() = 0;
    // Closes the window the way the window layer does: close query, then close.
    virtual void close() = 0;
    virtual void seedRandom() = 0;
    virtual std::uintptr_t handle() = 0;
};

// The slides as the controller starts them on the window's first activation;
// the slide sequencer (show/slide_sequencer.h) is the one that runs them.
class SlideStarter {
public:
    virtual ~SlideStarter() = default;
    virtual void showNextSlide() = 0;
    // Once the window has its size, before it shows: the place to get ready
    // what the first slide needs, so that the window stands empty less long.
    virtual void prepareForWindow() {}
};

// The master volume for the time of the show: set when the settings file's sound
// line is read, put back when the window is destroyed.
class ShowVolume {
public:
    virtual ~ShowVolume() = default;
    virtual void applySoundMode(int soundMode, int storedVolume) = 0;
    virtual void restoreMasterVolume() = 0;
};

class ShowController : private ShowSettingsTarget, private InputWatchHost {
public:
    // `services` is the show window's, shared with the slide sequencer; the load fills its settings.
    ShowController(FullScreenWindow& window, ShowSystem& system, PasswordSystem& passwords, IniFile& ini,
                   ShowServices& services);
    // Both may be left out (nothing is shown or changed then); they must outlive the controller.
    void setSlideStarter(SlideStarter* slides) { slides_ = slides; }
    void setShowVolume(ShowVolume* volume) { volume_ = volume; }

    // The window's events (win32/window.h says when each runs). Errors escape to
    // the window, which shows them in the error box.
    void load();      // create
    void present();   // show
    void activate();  // activate; only the first one starts the show
    bool mayClose() const { return closeRequested_; }  // close query
    void close();     // close
    void teardown();  // destroy
    // The session ends: the system ends the process once this returns, so what
    // close and teardown put back is put back now, in their order, the teardown
    // also when the close fails (its error leaves afterwards). Each of the two
    // runs once, whichever comes first.
    void endSession();
    void onCloseTimer();

    void requestClose() override;
    void setDisplayMode(int width, int height);
    bool verifySaverPassword() override;
    void writeLaunchRequest();
    void filterInputMessage(QueuedMessage& message);

private:
    friend struct testing::ShowControllerProbe;  // tests read and seed the state below

    void hideCursorForShow() override;
    void setBackgroundColor(std::uint32_t color) override { window_.setBackgroundColor(color); }
    void setStripVisible(bool visible) override { window_.setStripVisible(visible); }
    void setStripColor(std::uint32_t color) override { window_.setStripColor(color); }
    void setStripTextColor(std::uint32_t color) override { window_.setStripTextColor(color); }
    void applySoundMode(int soundMode, int storedVolume) override;
    void processMessages() override { window_.processMessages(); }

    FullScreenWindow& window_;
    ShowSystem& system_;
    PasswordSystem& passwords_;
    IniFile& ini_;
    ShowServices& services_;
    SlideStarter* slides_ = nullptr;
    ShowVolume* volume_ = nullptr;

    // Set by requestClose, never cleared: the window may close, and nothing more
    // of the show starts.
    bool closeRequested_ = false;
    bool closed_ = false;
    bool tornDown_ = false;
    bool activated_ = false;
    bool cursorHiddenByShow_ = false;
    int savedScreenWidth_ = 0;
    int savedScreenHeight_ = 0;
    DisplayMode savedDisplaySettings_;
    InputWatchState input_;
};

constexpr const char* kFullScreenCaption = "Full Screen - Screen Saver Window ";

}  // namespace ssaver
