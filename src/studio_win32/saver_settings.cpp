#include "studio_win32/saver_settings.h"

#include "studio_win32/studio_window.h"
#include "win32/application.h"
#include "win32/win32_settings_dialog.h"

#include <memory>

namespace ssaver::win32 {

void openSaverSettings(HWND studio, IniFile& ini) {
    // Its error boxes are the studio's; its loop ends when the dialog closes,
    // which enables the studio again and gives it the foreground.
    Application application(GetModuleHandleW(nullptr), StudioWindow::kProgramName);
    auto dialog = std::make_unique<Win32SettingsDialog>(application, ini, studio);
    application.setMainWindow(dialog->hwnd());
    dialog->show();
    application.run();
    dialog.reset();
}

}  // namespace ssaver::win32
