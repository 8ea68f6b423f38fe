#pragma once
// The program's main routine: dispatches on the run mode, keeps a second
// show or preview from starting while one runs, and ends the process. What it
// asks of the system and of the other subsystems goes through StartupHost, so the
// order of the steps can be checked without Windows.
#include "startup/run_mode.h"

namespace ssaver {

class StartupHost {
public:
    virtual ~StartupHost() = default;

    virtual void hideApplicationWindow() = 0;     // ShowWindow(SW_HIDE)
    virtual void addToolWindowStyle() = 0;        // WS_EX_TOOLWINDOW on the application window
    // CreateMutexA("SSaverSaverMutex", owned); true when it already existed.
    virtual bool createSingleInstanceMutexExisted() = 0;
    virtual void requestTerminate() = 0;          // posts the message loop's quit request
    virtual void initializeApplication() = 0;
    virtual void runShow() = 0;                   // show window as main window, loop until it closes
    virtual void runSettingsDialog() = 0;         // settings dialog as main window, loop until it closes
    [[noreturn]] virtual void runPreview() = 0;   // draws into HostWindow and ends the process
    virtual void changeSaverPassword() = 0;
    virtual void setForegroundWindow(WindowHandle window) = 0;
    virtual void restoreApplicationWindow() = 0;  // ShowWindow(SW_RESTORE)
};

constexpr const char* kSingleInstanceMutexName = "SSaverSaverMutex";

// Runs the steps for `state` and returns the exit code of the normal process end.
int runMainRoutine(const StartupState& state, StartupHost& host);

}  // namespace ssaver
