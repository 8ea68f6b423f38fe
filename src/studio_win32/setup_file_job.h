#pragma once
// A show's setup program made on a worker thread of its own, by the same
// path as ssaver-make --installer: the setup program's checks and script,
// then makensis found by the tools' safe search and its version checked.
// The worker posts its steps and its end to the window it reports to.
#include "authoring/setup_program.h"

#include <windows.h>

#include <mutex>
#include <string>
#include <thread>

namespace ssaver::win32 {

class SetupFileJob {
public:
    // Posted to the window: wParam the step done, of kSteps; then the end.
    static constexpr UINT kProgressMessage = WM_APP + 0x63;
    static constexpr UINT kFinishedMessage = WM_APP + 0x64;
    static constexpr int kSteps = 2;  // the script checked and written; makensis done

    SetupFileJob(HWND window, SetupProgramOptions options);
    // Waits for the worker: makensis, once started, runs to its end.
    ~SetupFileJob();
    SetupFileJob(const SetupFileJob&) = delete;
    SetupFileJob& operator=(const SetupFileJob&) = delete;

    const SetupProgramOptions& options() const { return options_; }
    // After kFinishedMessage: why it failed, or "" when the setup program was made.
    std::string takeError();

private:
    void run();

    HWND window_;
    SetupProgramOptions options_;
    std::mutex mutex_;
    std::string error_;
    std::thread worker_;
};

}  // namespace ssaver::win32
