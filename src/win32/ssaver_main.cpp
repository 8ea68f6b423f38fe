// The screen saver's entry point: the command-line step runs first, before any
// window of ours exists; then the application object is made and the main
// routine dispatches on the run mode. Windows still alive when it returns are
// destroyed during the process end, after the main routine's last steps.
#include "base/error.h"
#include "data/data_folder.h"
#include "startup/command_line.h"
#include "startup/main_routine.h"
#include "win32/application.h"
#include "win32/win32_settings_dialog.h"
#include "win32/win32_show_window.h"
#include "win32/preview.h"
#include "win32/saver_password.h"
#include "win32/system_paths.h"

#include <windows.h>

#include <exception>
#include <memory>

namespace ssaver::win32 {
namespace {

// The application's title: the executable's name without extension.
std::string applicationTitle(const std::string& path) {
    std::size_t cut = path.find_last_of("\\:");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

class Win32StartupHost : public StartupHost {
public:
    Win32StartupHost(Application& application, const StartupState& state, std::string iniFileName)
        : application_(application), state_(state), iniFileName_(std::move(iniFileName)) {}

    void hideApplicationWindow() override { ShowWindow(application_.handle(), SW_HIDE); }
    void addToolWindowStyle() override {
        LONG style = GetWindowLongA(application_.handle(), GWL_EXSTYLE);
        SetWindowLongA(application_.handle(), GWL_EXSTYLE, style | WS_EX_TOOLWINDOW);
    }
    bool createSingleInstanceMutexExisted() override {
        // Owned until the process ends; the system releases it then.
        mutex_.reset(CreateMutexA(nullptr, TRUE, kSingleInstanceMutexName));
        return GetLastError() == ERROR_ALREADY_EXISTS;
    }
    void requestTerminate() override { application_.terminate(); }
    void initializeApplication() override {}
    void runShow() override {
        auto& show = application_.adoptWindow(std::make_unique<Win32ShowWindow>(application_, iniFileName_));
        application_.setMainWindow(show.hwnd());
        show.show();
        application_.run();
    }
    void runSettingsDialog() override {
        auto& dialog = application_.adoptWindow(std::make_unique<Win32SettingsDialog>(
            application_, iniFileName_, reinterpret_cast<HWND>(state_.prevForegroundWindow)));
        application_.setMainWindow(dialog.hwnd());
        dialog.show();
        application_.run();
    }
    [[noreturn]] void runPreview() override {
        win32::runPreview(application_, reinterpret_cast<HWND>(state_.hostWindow));
    }
    void changeSaverPassword() override {
        win32::changeSaverPassword(reinterpret_cast<HWND>(state_.hostWindow));
    }
    void setForegroundWindow(WindowHandle window) override {
        SetForegroundWindow(reinterpret_cast<HWND>(window));
    }
    void restoreApplicationWindow() override { ShowWindow(application_.handle(), SW_RESTORE); }

private:
    Application& application_;
    const StartupState& state_;
    std::string iniFileName_;
    UniqueKernelHandle mutex_;
};

}  // namespace
}  // namespace ssaver::win32

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    using namespace ssaver;
    const StartupState state = parseCommandLine(GetCommandLineA(), [] {
        return reinterpret_cast<WindowHandle>(GetForegroundWindow());
    });
    const std::string path = win32::thisModulePath();
    const std::string title = win32::applicationTitle(path);
    std::unique_ptr<win32::Application> application;
    try {
        application = std::make_unique<win32::Application>(instance, title);
    } catch (const std::exception& e) {
        // No application window to own the box: it stands on its own.
        MessageBoxA(nullptr, errorBoxText(e.what()).c_str(), title.c_str(), MB_OK | MB_ICONERROR);
        return 1;
    }
    int exitCode = 0;
    {
        win32::Win32StartupHost host(*application, state, iniFileNameFor(exeBaseNameFromModulePath(path)));
        try {
            exitCode = runMainRoutine(state, host);
        } catch (const std::exception& e) {
            application->showError(e.what());
            exitCode = 1;
        }
        // The process end: remaining windows are destroyed here, after the main
        // routine's last steps; the mutex stays held until the very end.
        application.reset();
    }
    return exitCode;
}
