#pragma once
// TfrmFullScreen: the full-screen show window's life (savRun). It loads the show
// settings, prepares the screen (display mode, screen-saver-running flag,
// taskbar, covers on the other monitors), installs the input watch, starts the
// slides, and at the end puts back every piece of system-wide state it changed.
// RequestClose is the only way the show ends. The window itself (Win32) raises
// the events below in the framework's order and does what FullScreenWindow asks.
#include "data/ini_file.h"
#include "data/show_settings.h"
#include "data/show_settings_file.h"
#include "show/input_watch.h"
#include "show/saver_password_check.h"
#include "show/show_system.h"
#include "show/timer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ssaver {

// The window and its components as the show's logic drives them.
class FullScreenWindow {
public:
    virtual ~FullScreenWindow() = default;
    virtual void MoveTo(int left, int top) = 0;
    virtual void SetBounds(const Rect& bounds) = 0;
    // A cover window owned by the show window, shown, in `color`, over `bounds`.
    virtual void CreateCoverWindow(const Rect& bounds, std::uint32_t color) = 0;
    // Lays the transition component out over the client area again.
    virtual void AlignPicShow() = 0;
    virtual void ProcessMessages() = 0;
    virtual void SetBackgroundColor(std::uint32_t color) = 0;  // backPanel
    virtual bool StripVisible() = 0;                           // panPressF12
    virtual void SetStripVisible(bool visible) = 0;
    virtual void SetStripColor(std::uint32_t color) = 0;
    virtual void SetStripTextColor(std::uint32_t color) = 0;
    virtual void SetStripText(const std::string& text) = 0;
    // Moves the application window directly below the topmost window above it.
    virtual void RaiseApplication() = 0;
    // Makes the input watch the application-wide message hook.
    virtual void InstallInputFilter() = 0;
    // Closes the window through the framework (close query, then close).
    virtual void Close() = 0;
    virtual void SeedRandom() = 0;
    virtual std::uintptr_t Handle() = 0;
    virtual Timer& CloseTimer() = 0;
    virtual Timer& TransitionTimer() = 0;
    virtual Timer& LoopTimer() = 0;
};

// The slide sequencer, as the window's first activation starts it.
class SlideSequence {
public:
    virtual ~SlideSequence() = default;
    virtual void ShowNextSlide() = 0;
};

// The master volume for the time of the show: set when the settings file's sound
// line is read, put back when the window is destroyed.
class ShowVolume {
public:
    virtual ~ShowVolume() = default;
    virtual void ApplySoundMode(int soundMode, int storedVolume) = 0;
    virtual void RestoreMasterVolume() = 0;
};

class TfrmFullScreen : private ShowSettingsTarget, private InputWatchHost {
public:
    TfrmFullScreen(FullScreenWindow& window, ShowSystem& system, PasswordSystem& passwords, IniFile& ini);
    // Both may be left out (nothing is shown or changed then); they must outlive the form.
    void SetSlideSequence(SlideSequence* slides) { slides_ = slides; }
    void SetShowVolume(ShowVolume* volume) { volume_ = volume; }

    // Window events in the framework's order. Errors escape to the framework.
    void FormCreate();
    void FormShow();
    void FormActivate();
    bool FormCloseQuery() const { return CloseAllowed; }
    void FormClose();
    void FormDestroy();
    void CloseTimerTimer();

    void RequestClose() override;
    void SetDisplayMode(int width, int height);
    bool VerifySaverPassword() override;
    void WriteLaunchRequest();
    void FilterInputMessage(QueuedMessage& message);

    // Fields of the window and show-wide values.
    bool CloseAllowed = false;
    bool ShowActivated = false;
    bool CursorHiddenByShow = false;
    int SavedScreenWidth = 0;
    int SavedScreenHeight = 0;
    DisplayMode SavedDisplaySettings;
    InputWatchState Input;
    ShowSettings Settings;
    LoadedShowData Loaded;  // DataPath, StoredVolume, SlideIndex

private:
    void HideCursorForShow() override;
    void SetBackgroundColor(std::uint32_t color) override { window_.SetBackgroundColor(color); }
    void SetStripVisible(bool visible) override { window_.SetStripVisible(visible); }
    void SetStripColor(std::uint32_t color) override { window_.SetStripColor(color); }
    void SetStripTextColor(std::uint32_t color) override { window_.SetStripTextColor(color); }
    void ApplySoundMode(int soundMode, int storedVolume) override;
    void ProcessMessages() override { window_.ProcessMessages(); }

    FullScreenWindow& window_;
    ShowSystem& system_;
    PasswordSystem& passwords_;
    IniFile& ini_;
    SlideSequence* slides_ = nullptr;
    ShowVolume* volume_ = nullptr;
};

constexpr const char* kLaunchRequestFile = "QuelmLaunch.dat";
constexpr const char* kFullScreenCaption = "Full Screen - Screen Saver Window ";

}  // namespace ssaver
