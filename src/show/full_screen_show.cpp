/*
 * Turns the window's events into the start and the undoing of a full-screen show. FormCreate saves
 * the screen state, loads the settings and may switch the display mode; FormShow places the window
 * and its covers; FormActivate installs the input filter and starts the slides. RequestClose
 * enables the close timer, which makes those handlers stop early and whose tick closes the window.
 * FormClose and FormDestroy then undo the system-wide changes.
 */
#include "show/full_screen_show.h"

#include "data/data_folder.h"
#include "data/data_line_reader.h"

#include <algorithm>

namespace ssaver {

TfrmFullScreen::TfrmFullScreen(FullScreenWindow& window, ShowSystem& system, PasswordSystem& passwords,
                               IniFile& ini)
    : window_(window), system_(system), passwords_(passwords), ini_(ini) {}

void TfrmFullScreen::FormCreate() {
    // Off-screen until FormShow places it, so a show ended while loading never appears.
    window_.MoveTo(-1000, -1000);
    // Recorded before the mode can change: SetDisplayMode takes colour depth and frequency from
    // here, and FormDestroy compares the screen with this size.
    SavedScreenWidth = system_.screenWidth();
    SavedScreenHeight = system_.screenHeight();
    SavedDisplaySettings = system_.currentDisplayMode();
    LoadShowSettings(ini_, *this, Settings, Loaded);
    if (window_.CloseTimer().enabled()) return;
    // Until FormActivate clears this, Esc is the one input for which the filter asks the password
    // check.
    Input.InputSuspended = true;
    system_.setScreenSaverRunning(true);
    window_.SeedRandom();
    switch (Settings.DisplayMode) {
    case 0: SetDisplayMode(640, 480); break;
    case 1: SetDisplayMode(800, 600); break;
    case 2: SetDisplayMode(1024, 768); break;
    default: break;
    }
}

void TfrmFullScreen::SetDisplayMode(int width, int height) {
    DisplayMode mode = system_.currentDisplayMode();
    mode.fields = kDmBitsPerPel | kDmPelsWidth | kDmPelsHeight;
    mode.width = static_cast<std::uint32_t>(width);
    mode.height = static_cast<std::uint32_t>(height);
    mode.bitsPerPixel = SavedDisplaySettings.bitsPerPixel;
    mode.frequency = SavedDisplaySettings.frequency;
    // A refused mode is tried once more with frequency 0; a second refusal is ignored and the show
    // goes on in the mode it has.
    if (!system_.changeDisplayMode(mode)) {
        mode.frequency = 0;
        system_.changeDisplayMode(mode);
    }
}

void TfrmFullScreen::FormShow() {
    if (window_.CloseTimer().enabled()) return;
    window_.SeedRandom();
    window_.ProcessMessages();
    if (Settings.SpanAllMonitors) {
        // Starting at 0, the minimum finds monitors left of or above the origin: with one at -1280
        // and a virtual width of 3200, the window runs from -1280 to 1920.
        int left = 0, top = 0;
        for (const Rect& monitor : system_.monitors()) {
            left = std::min(left, monitor.left);
            top = std::min(top, monitor.top);
        }
        window_.SetBounds({left, top, left + system_.virtualScreenWidth(), top + system_.virtualScreenHeight()});
    } else {
        window_.SetBounds({0, 0, system_.screenWidth(), system_.screenHeight()});
        for (const Rect& monitor : system_.monitors())
            if (monitor.left != 0 || monitor.top != 0) window_.CreateCoverWindow(monitor, Settings.CoverColor);
    }
    window_.AlignPicShow();
    window_.ProcessMessages();
    if (window_.StripVisible()) window_.SetStripText(Settings.StripText);
    system_.showTaskbar(false);
}

void TfrmFullScreen::FormActivate() {
    if (window_.CloseTimer().enabled() || ShowActivated) return;
    ShowActivated = true;
    Input.LaunchRequested = false;
    // Zero means no position yet, so the first mouse move is only recorded: (400, 300) is stored,
    // and a following (406, 300) counts because it is 6 pixels away.
    Input.LastMouseX = 0;
    Input.LastMouseY = 0;
    window_.InstallInputFilter();
    window_.RaiseApplication();
    Input.InputSuspended = false;
    if (slides_) slides_->ShowNextSlide();
}

void TfrmFullScreen::FormClose() {
    system_.setScreenSaverRunning(false);
    ShowCursorExactly(system_);
    system_.showTaskbar(true);
}

void TfrmFullScreen::FormDestroy() {
    if (system_.screenWidth() != SavedScreenWidth || system_.screenHeight() != SavedScreenHeight)
        system_.changeDisplayMode(SavedDisplaySettings);
    // Comes before the file is written, so an error in writing cannot keep the volume from being
    // restored.
    if (volume_) volume_->RestoreMasterVolume();
    WriteLaunchRequest();
}

void TfrmFullScreen::CloseTimerTimer() { window_.Close(); }

void TfrmFullScreen::RequestClose() {
    CloseAllowed = true;
    window_.CloseTimer().setEnabled(true);
}

void TfrmFullScreen::HideCursorForShow() {
    // Remembered so that the password check hides the cursor again after its dialog.
    CursorHiddenByShow = true;
    HideCursorExactly(system_);
}

void TfrmFullScreen::ApplySoundMode(int soundMode, int storedVolume) {
    if (volume_) volume_->ApplySoundMode(soundMode, storedVolume);
}

bool TfrmFullScreen::VerifySaverPassword() {
    return ssaver::VerifySaverPassword({CloseAllowed, CursorHiddenByShow}, passwords_, system_, window_.Handle());
}

void TfrmFullScreen::WriteLaunchRequest() {
    if (!Input.LaunchRequested) return;
    DataLineWriter writer(dataFile(Loaded.DataPath, kLaunchRequestFile));
    writer.writeLine(Settings.LaunchText);
    writer.close();
}

void TfrmFullScreen::FilterInputMessage(QueuedMessage& message) {
    ssaver::FilterInputMessage(message, Input, *this);
}

}  // namespace ssaver
