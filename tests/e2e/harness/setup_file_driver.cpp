/*
 * Sends menu and field keys to the studio and reads its dialogs through window messages. The menu
 * helpers pause between keys, then the dialog waits confirm what came up. Field helpers take and
 * return UTF-8, while the controls are set with wide text.
 */
#include "harness/setup_file_driver.h"

#include "harness/settings_dialog_driver.h"
#include "harness/wide_run.h"

#include "studio_win32/setup_file_dialog_controls.h"

namespace e2e {

namespace {

void pause(int ms) { Sleep(static_cast<DWORD>(timeLimitMs(ms))); }

}  // namespace

// A dialog with another title also gives nullptr and stays open.
HWND openSetupFileDialog(const StudioDriver& studio) {
    pressKeyWith(VK_MENU, 'F');
    pause(300);
    pressKey('F');
    HWND dialog = studio.waitForDialog();
    if (!dialog || windowTextOf(dialog) != utf8OfWide(ssaver::win32::kSetupFileDialogTitle)) return nullptr;
    return dialog;
}

void chooseRecentShow(int number) {
    pressKeyWith(VK_MENU, 'F');
    pause(300);
    pressKey('H');
    pause(300);
    // Digit keys have their ASCII codes, so 3 becomes '3'; `number` must be a single digit.
    pressKey(static_cast<WORD>('0' + number));
}

HWND waitForDialogBesides(const StudioDriver& studio, HWND besides, int timeoutMs) {
    HWND found = nullptr;
    DWORD process = 0;
    GetWindowThreadProcessId(studio.window(), &process);
    waitFor(
        [&] {
            // "#32770" is the system's dialog class, which message boxes share. `found` is set
            // only when all conditions hold together.
            for (HWND window : processWindows(process))
                if (window != studio.window() && window != besides && windowClass(window) == "#32770" &&
                    IsWindowVisible(window) && GetForegroundWindow() == window && focusedWindowOf(window)) {
                    found = window;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

std::string dialogMessage(HWND dialog) {
    std::string message;
    // A part without text still adds an empty line.
    for (HWND part : findDescendants(dialog, "Static")) message += windowTextOf(part) + "\n";
    return message;
}

void setFieldText(HWND dialog, int id, const std::string& text) {
    SendMessageW(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wideOfUtf8(text).c_str()));
}

std::string fieldText(HWND dialog, int id) { return windowTextOf(GetDlgItem(dialog, id)); }

void typeShowName(HWND dialog, const std::string& name) {
    pressKey('N', true);  // the name field's label
    pause(200);
    pressKey(VK_HOME);
    // Home, then Shift+End, selects the whole name, so typing replaces it.
    pressKeyWith(VK_SHIFT, VK_END);
    typeText(name);
    waitFor([&] { return fieldText(dialog, ssaver::win32::kSetupNameEdit) == name; }, 5000);
}

}  // namespace e2e
