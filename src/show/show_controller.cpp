#include "show/show_controller.h"

#include "data/data_folder.h"
#include "data/data_line_reader.h"

#include <algorithm>

namespace ssaver {

ShowController::ShowController(FullScreenWindow& window, ShowSystem& system, PasswordSystem& passwords,
                               IniFile& ini, ShowServices& services)
    : window_(window), system_(system), passwords_(passwords), ini_(ini), services_(services) {}

void ShowController::load() {
    // Off-screen until present places it, so a show ended while loading never appears.
    window_.moveTo(-1000, -1000);
    savedScreenWidth_ = system_.screenWidth();
    savedScreenHeight_ = system_.screenHeight();
    savedDisplaySettings_ = system_.currentDisplayMode();
    {
        // The loader starts the show at slide 1; the starter's first slide
        // replaces that, also when a line fails and the show goes on.
        struct FirstSlide {
            LoadedShowData& loaded;
            std::int32_t number;
            ~FirstSlide() { loaded.slideIndex = number; }
        } first{services_.loaded, std::max<std::int32_t>(1, services_.options.firstSlide)};
        loadShowSettings(ini_, *this, services_.settings, services_.loaded);
    }
    if (closeRequested_) return;
    input_.inputSuspended = true;
    system_.setScreenSaverRunning(true);
    window_.seedRandom();
    switch (services_.settings.displayMode) {
    case 0: setDisplayMode(640, 480); break;
    case 1: setDisplayMode(800, 600); break;
    case 2: setDisplayMode(1024, 768); break;
    default: break;
    }
}

void ShowController::setDisplayMode(int width, int height) {
    DisplayMode mode = system_.currentDisplayMode();
    mode.fields = kDmBitsPerPel | kDmPelsWidth | kDmPelsHeight;
    mode.width = static_cast<std::uint32_t>(width);
    mode.height = static_cast<std::uint32_t>(height);
    // Depth and frequency come from the saved mode, so only the size is meant to differ from the
    // user's screen.
    mode.bitsPerPixel = savedDisplaySettings_.bitsPerPixel;
    mode.frequency = savedDisplaySettings_.frequency;
    if (!system_.changeDisplayMode(mode)) {
        mode.frequency = 0;
        system_.changeDisplayMode(mode);
    }
}

void ShowController::present() {
    if (closeRequested_) return;
    window_.seedRandom();
    window_.processMessages();
    if (services_.settings.spanAllMonitors) {
        // The window must start at the leftmost and topmost monitor edge, which can be negative:
        // tops of 0 and -200 give -200, and the virtual height is added to that.
        int left = 0, top = 0;
        for (const Rect& monitor : system_.monitors()) {
            left = std::min(left, monitor.left);
            top = std::min(top, monitor.top);
        }
        window_.setShowBounds({left, top, left + system_.virtualScreenWidth(), top + system_.virtualScreenHeight()});
    } else {
        window_.setShowBounds({0, 0, system_.screenWidth(), system_.screenHeight()});
        // The monitor at (0, 0) is the one the show window fills, so it gets no cover.
        for (const Rect& monitor : system_.monitors())
            if (monitor.left != 0 || monitor.top != 0) window_.createCoverWindow(monitor, services_.settings.coverColor);
    }
    window_.alignPictureArea();
    window_.processMessages();
    if (window_.stripVisible()) window_.setStripText(services_.settings.stripText);
    system_.showTaskbar(false);
    // Called once the window has its bounds and layout, and before activate asks for the first
    // slide.
    if (slides_) slides_->prepareForWindow();
}

void ShowController::activate() {
    if (closeRequested_ || activated_) return;
    // Set before the calls below, so a repeated activation neither installs the filter again nor
    // skips ahead a slide.
    activated_ = true;
    input_.launchRequested = false;
    input_.lastMouseX = 0;
    input_.lastMouseY = 0;
    window_.installInputFilter();
    window_.raiseApplication();
    input_.inputSuspended = false;
    if (slides_) slides_->showNextSlide();
}

void ShowController::close() {
    if (closed_) return;
    // Set first, so a second call does nothing, even if one of the steps below raised in the
    // first.
    closed_ = true;
    system_.setScreenSaverRunning(false);
    showCursorExactly(system_);
    system_.showTaskbar(true);
}

void ShowController::teardown() {
    if (tornDown_) return;
    tornDown_ = true;
    // Only the size is compared: a show that stayed at 1920 by 1080 causes no mode change, while
    // one that went to 640 by 480 does.
    if (system_.screenWidth() != savedScreenWidth_ || system_.screenHeight() != savedScreenHeight_)
        system_.changeDisplayMode(savedDisplaySettings_);
    if (volume_) volume_->restoreMasterVolume();
    writeLaunchRequest();
}

void ShowController::endSession() {
    // The process ends right after this: a close that fails must not keep the
    // display mode and the volume from being put back.
    try {
        close();
    } catch (...) {
        // Teardown still runs after a failed close, and the close's error is then passed on. If
        // close or teardown already ran, its own flag makes it return at once.
        teardown();
        throw;
    }
    teardown();
}

void ShowController::onCloseTimer() { window_.close(); }

void ShowController::requestClose() {
    // From here on verifySaverPassword answers true without a dialog, so further input while the
    // timer is pending does not ask again.
    closeRequested_ = true;
    services_.closeTimer.setEnabled(true);
}

void ShowController::hideCursorForShow() {
    cursorHiddenByShow_ = true;
    hideCursorExactly(system_);
}

void ShowController::applySoundMode(int soundMode, int storedVolume) {
    if (volume_) volume_->applySoundMode(soundMode, storedVolume);
}

bool ShowController::verifySaverPassword() {
    return ssaver::verifySaverPassword({closeRequested_, cursorHiddenByShow_}, passwords_, system_, window_.handle());
}

void ShowController::writeLaunchRequest() {
    if (!input_.launchRequested || services_.options.neverWrites) return;
    // An installed show's data folder is read-only for its users on purpose:
    // they all share it, so a request one user could leave there would be read
    // by another user's companion program, and a folder users could change
    // would let one of them send another's show to write elsewhere. Where the
    // file is refused (a folder the user may not write, or a link planted in
    // it), F12 ends the show as any key does: no request, nothing to report.
    // Any other failure is reported.
    try {
        DataLineWriter writer(dataFile(services_.loaded.dataPath, kLaunchRequestFile));
        writer.writeLine(services_.settings.launchText);
        writer.close();
    } catch (const InOutError& error) {
        if (error.code() != kIoAccessDenied && error.code() != kIoWriteProtected) throw;
    }
}

void ShowController::filterInputMessage(QueuedMessage& message) {
    // The controller is also the filter's host: the filter calls back its verifySaverPassword and,
    // on a yes, requestClose.
    ssaver::filterInputMessage(message, input_, *this);
}

}  // namespace ssaver
