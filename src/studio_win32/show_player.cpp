#include "studio_win32/show_player.h"

#include "startup/main_routine.h"
#include "studio_win32/studio_window.h"
#include "win32/application.h"
#include "win32/unique_handle.h"
#include "win32/win32_show_window.h"

#include <memory>
#include <string>

namespace ssaver::win32 {

namespace {

std::wstring wideOf(const char* ascii) { return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii)); }

// Keeps the studio disabled while the show has the screen, and hands it the
// foreground back however the show ends.
class DisabledOwner {
public:
    explicit DisabledOwner(HWND owner) : owner_(owner) { EnableWindow(owner_, FALSE); }
    ~DisabledOwner() {
        EnableWindow(owner_, TRUE);
        SetForegroundWindow(owner_);
    }
    DisabledOwner(const DisabledOwner&) = delete;
    DisabledOwner& operator=(const DisabledOwner&) = delete;

private:
    HWND owner_;
};

}  // namespace

void playShow(HWND studio, IniFile& ini, std::int32_t firstSlide) {
    // While the studio plays, the installed screen saver the system may start
    // finds a show running and ends at once, as it does beside another show.
    // Not owned: a preview or show already holding it is no reason not to play.
    const std::wstring mutexName = wideOf(kSingleInstanceMutexName);
    UniqueKernelHandle running(CreateMutexW(nullptr, FALSE, mutexName.c_str()));

    // Its error boxes are the studio's.
    Application application(GetModuleHandleW(nullptr), StudioWindow::kProgramName);
    ShowRunOptions options;
    options.neverWrites = true;
    options.firstSlide = firstSlide;
    {
        DisabledOwner owner(studio);
        // Destroyed, and so torn down (display mode, volume), before the
        // studio has the screen again.
        auto show = std::make_unique<Win32ShowWindow>(application, ini, options);
        application.setMainWindow(show->hwnd());
        show->show();
        application.run();
        show.reset();
    }
}

}  // namespace ssaver::win32
