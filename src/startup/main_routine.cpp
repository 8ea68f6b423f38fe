/*
 * Runs one mode's steps between hiding and restoring the application window. Only the show and the
 * preview ask for the mutex, so the settings and password dialogs can open while either runs.
 */
#include "startup/main_routine.h"

namespace ssaver {

int runMainRoutine(const StartupState& state, StartupHost& host) {
    host.hideApplicationWindow();
    switch (state.runMode) {
    case RunMode::rmSaver:
        host.addToolWindowStyle();
        if (host.createSingleInstanceMutexExisted()) {
            host.requestTerminate();
        } else {
            host.initializeApplication();
            host.runShow();
        }
        if (state.prevForegroundWindow != 0) host.setForegroundWindow(state.prevForegroundWindow);
        break;
    case RunMode::rmConfig:
    case RunMode::rmConfigParented:
        host.initializeApplication();
        host.runSettingsDialog();
        break;
    case RunMode::rmPreview:
        // The zero test comes first, so no mutex is created without a host window. runPreview does
        // not return; the restore below follows only a skipped preview.
        if (state.hostWindow != 0 && !host.createSingleInstanceMutexExisted()) {
            host.initializeApplication();
            host.runPreview();
        }
        break;
    case RunMode::rmPassword:
        if (state.hostWindow != 0) host.changeSaverPassword();
        break;
    }
    host.restoreApplicationWindow();
    return 0;
}

}  // namespace ssaver
