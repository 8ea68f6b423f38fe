#include "harness/setup_file_driver.h"

#include "harness/settings_dialog_driver.h"

#include "studio_win32/setup_file_dialog_controls.h"

namespace e2e {

namespace {

void pause(int ms) { Sleep(static_cast<DWORD>(timeLimitMs(ms))); }

std::string wideToText(const std::wstring& text) {
    std::string out(text.size() * 3 + 1, '\0');
    out.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                                            out.data(), static_cast<int>(out.size()), nullptr, nullptr)));
    return out;
}

std::wstring textToWide(const std::string& text) {
    std::wstring out(text.size() + 1, L'\0');
    out.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), static_cast<int>(out.size()))));
    return out;
}

// Asked of the window itself: GetWindowText does not ask another process's controls.
std::string windowTextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()))));
    return wideToText(text);
}

}  // namespace

HWND openSetupFileDialog(const StudioDriver& studio) {
    pressKeyWith(VK_MENU, 'F');
    pause(300);
    pressKey('F');
    HWND dialog = studio.waitForDialog();
    if (!dialog || windowTextOf(dialog) != wideToText(ssaver::win32::kSetupFileDialogTitle)) return nullptr;
    return dialog;
}

void chooseRecentShow(int number) {
    pressKeyWith(VK_MENU, 'F');
    pause(300);
    pressKey('H');
    pause(300);
    pressKey(static_cast<WORD>('0' + number));
}

HWND waitForDialogBesides(const StudioDriver& studio, HWND besides, int timeoutMs) {
    HWND found = nullptr;
    DWORD process = 0;
    GetWindowThreadProcessId(studio.window(), &process);
    waitFor(
        [&] {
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
    for (HWND part : findDescendants(dialog, "Static")) message += windowTextOf(part) + "\n";
    return message;
}

void setFieldText(HWND dialog, int id, const std::string& text) {
    SendMessageW(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(textToWide(text).c_str()));
}

std::string fieldText(HWND dialog, int id) { return windowTextOf(GetDlgItem(dialog, id)); }

void typeShowName(HWND dialog, const std::string& name) {
    pressKey('N', true);  // the name field's label
    pause(200);
    pressKey(VK_HOME);
    pressKeyWith(VK_SHIFT, VK_END);
    typeText(name);
    waitFor([&] { return fieldText(dialog, ssaver::win32::kSetupNameEdit) == name; }, 5000);
}

}  // namespace e2e
