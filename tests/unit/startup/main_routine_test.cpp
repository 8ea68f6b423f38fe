/*
 * Runs runMainRoutine against a fake host that logs the calls made on it, then compares the log
 * with the expected steps, order included. The case table holds the runs that return 0. A preview
 * that really starts has its own test, because it leaves by exception instead of returning.
 */
#include "startup/main_routine.h"

#include <doctest/doctest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace ssaver;

namespace {

// Records every step the main routine asks for, in order.
struct PreviewEnded {};

class RecordingHost : public StartupHost {
public:
    // The answer given to the mutex step; true plays an instance that is already running.
    bool mutexExists = false;
    std::vector<std::string> steps;

    void hideApplicationWindow() override { steps.push_back("hide"); }
    void addToolWindowStyle() override { steps.push_back("toolwindow"); }
    bool createSingleInstanceMutexExisted() override {
        steps.push_back("mutex");
        return mutexExists;
    }
    void requestTerminate() override { steps.push_back("terminate"); }
    void initializeApplication() override { steps.push_back("init"); }
    void runShow() override { steps.push_back("show"); }
    void runSettingsDialog() override { steps.push_back("dialog"); }
    // A noreturn function must not return, so throwing is how the test gets control back.
    [[noreturn]] void runPreview() override {
        steps.push_back("preview");
        throw PreviewEnded{};  // the real one ends the process
    }
    void changeSaverPassword() override { steps.push_back("password"); }
    void setForegroundWindow(WindowHandle window) override {
        steps.push_back("foreground " + std::to_string(window));
    }
    void restoreApplicationWindow() override { steps.push_back("restore"); }
};

using Steps = std::vector<std::string>;

}  // namespace

TEST_CASE("the main routine's steps for each run mode") {
    struct Case {
        const char* name;
        StartupState state;
        bool mutexExists;
        Steps steps;
    };
    // The state's values are run mode, host window and previous foreground window. If the mutex
    // exists, a second show terminates yet still hands the foreground back, while a preview just
    // restores. The settings modes skip the mutex, and window 88 is not brought forward. A zero
    // host skips the preview or password step altogether.
    const Case cases[] = {
        {"show", {RunMode::rmSaver, 0, 77}, false,
         {"hide", "toolwindow", "mutex", "init", "show", "foreground 77", "restore"}},
        {"second show", {RunMode::rmSaver, 0, 77}, true,
         {"hide", "toolwindow", "mutex", "terminate", "foreground 77", "restore"}},
        {"show without foreground", {RunMode::rmSaver, 0, 0}, false,
         {"hide", "toolwindow", "mutex", "init", "show", "restore"}},
        {"settings", {RunMode::rmConfig, 0, 0}, false, {"hide", "init", "dialog", "restore"}},
        {"settings owned", {RunMode::rmConfigParented, 0, 88}, true, {"hide", "init", "dialog", "restore"}},
        {"preview while a show runs", {RunMode::rmPreview, 1234, 0}, true, {"hide", "mutex", "restore"}},
        {"preview without host", {RunMode::rmPreview, 0, 0}, false, {"hide", "restore"}},
        {"password", {RunMode::rmPassword, 1234, 0}, false, {"hide", "password", "restore"}},
        {"password without host", {RunMode::rmPassword, 0, 0}, false, {"hide", "restore"}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // A new host for each case, so the log starts empty.
        RecordingHost host;
        host.mutexExists = c.mutexExists;
        CHECK(runMainRoutine(c.state, host) == 0);
        CHECK(host.steps == c.steps);
    }
}

TEST_CASE("the preview takes over the process after the mutex and the application") {
    RecordingHost host;
    CHECK_THROWS_AS(runMainRoutine({RunMode::rmPreview, 1234, 0}, host), PreviewEnded);
    // There is no restore at the end: the exception leaves runMainRoutine before that step.
    CHECK(host.steps == Steps{"hide", "mutex", "init", "preview"});
}
