// The run modes as a person meets them: started by the system with its command
// lines, the screen saver ends cleanly in the modes that have nothing to do.
#include "harness/harness.h"
#include "harness/show_driver.h"

#include <doctest/doctest.h>

using namespace e2e;

TEST_CASE("a second show while a show or preview holds the mutex ends at once without a window") {
    SaverInstall saver;
    DataFolder data;
    data.writeMinimalShow();
    saver.writeIni({{"Path", data.path()}});
    HeldMutex held("SSaverSaverMutex");

    RunningSaver run(saver.exePath(), "/s");
    const QuietEnd end = watchUntilExit(run, kShowCaption, 5000);
    REQUIRE(end.exitCode.has_value());
    CHECK(*end.exitCode == 0);
    CHECK(!end.windowAppeared);
    // Nothing of the show ran: the data folder is as it was.
    CHECK(exists(data.file("Image001.bmp")));
    CHECK(!exists(data.file("QuelmLaunch.dat")));
}

TEST_CASE("modes without work end at once with exit code 0") {
    SaverInstall saver;
    for (const char* args : {"/p abc", "/a 0", "/p 0", "/a abc"}) {
        CAPTURE(args);
        RunningSaver run(saver.exePath(), args);
        auto code = run.waitExit(5000);
        REQUIRE(code.has_value());
        CHECK(*code == 0);
    }
}

TEST_CASE("a preview asked for while the mutex is held draws nothing and ends") {
    SaverInstall saver;
    HeldMutex held("SSaverSaverMutex");
    RunningSaver run(saver.exePath(), "/p " + std::to_string(reinterpret_cast<std::uintptr_t>(GetDesktopWindow())));
    auto code = run.waitExit(5000);
    REQUIRE(code.has_value());
    CHECK(*code == 0);
}

TEST_CASE("the change-password mode without the system's library shows nothing and ends") {
    SaverInstall saver;
    RunningSaver run(saver.exePath(), "/a " + std::to_string(reinterpret_cast<std::uintptr_t>(GetDesktopWindow())));
    auto code = run.waitExit(10000);
    REQUIRE(code.has_value());
    CHECK(*code == 0);
}
