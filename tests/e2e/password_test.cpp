// The Windows 9x screen-saver password as a person meets it: with a password set,
// an input that would end the show asks the system's dialog first (a stand-in
// library the test controls), and only an accepted password ends the show.
#include "harness/harness.h"
#include "harness/show_driver.h"

#include <doctest/doctest.h>

#include <string>

using namespace e2e;

namespace {

std::string windowsFile(const char* name) {
    char buffer[MAX_PATH];
    // The returned length excludes the terminating zero, so it serves directly as the string's
    // length.
    UINT n = GetWindowsDirectoryA(buffer, MAX_PATH);
    std::string path(buffer, n);
    // A separator is added only where the folder lacks one: "C:\WINDOWS" gets it, a root such as
    // "C:\" already has it.
    if (path.back() != '\\') path += '\\';
    return path + name;
}

std::string systemFile(const char* name) {
    char buffer[MAX_PATH];
    UINT n = GetSystemDirectoryA(buffer, MAX_PATH);
    std::string path(buffer, n);
    if (path.back() != '\\') path += '\\';
    return path + name;
}

// Wine reports Windows 98 to the screen saver only, and the desktop key says a
// password is set; the stand-in library answers as told.
class PasswordDesktop {
public:
    // The version override is stored under the executable's name, so exeName must equal the name
    // the saver is installed under. A null library leaves the system folder without PASSWORD.CPL.
    PasswordDesktop(const std::string& exeName, bool windows98, const char* library) : exeName_(exeName) {
        if (windows98) setString(("Software\\Wine\\AppDefaults\\" + exeName).c_str(), "Version", "win98");
        setUsePassword(1);
        // Removed even when no library follows, or a leftover copy would spoil the case that needs
        // it missing.
        DeleteFileA(systemFile("PASSWORD.CPL").c_str());
        if (library) {
            std::string source = library;
            // Wine maps drive Z: to the Unix root, so "/tmp/a.cpl" becomes "Z:\tmp\a.cpl".
            if (source[0] == '/') {
                source = "Z:" + source;
                for (char& c : source)
                    if (c == '/') c = '\\';
            }
            REQUIRE(CopyFileA(source.c_str(), systemFile("PASSWORD.CPL").c_str(), FALSE));
        }
        // The tests compare the whole log, so it must start empty. The answer starts as a refusal.
        DeleteFileA(windowsFile("ssaver-password.log").c_str());
        answer('0');
    }
    ~PasswordDesktop() {
        RegDeleteKeyA(HKEY_CURRENT_USER, ("Software\\Wine\\AppDefaults\\" + exeName_).c_str());
        // The setting is left at 0, whatever it was before.
        setUsePassword(0);
        DeleteFileA(systemFile("PASSWORD.CPL").c_str());
        DeleteFileA(windowsFile("ssaver-password.log").c_str());
        DeleteFileA(windowsFile("ssaver-password.answer").c_str());
    }
    // It can be changed while the show runs; the tests do so between two inputs.
    void answer(char accept) const { writeBytes(windowsFile("ssaver-password.answer"), std::string(1, accept)); }
    // The cursor counters the dialog saw, one line per call.
    std::string calls() const {
        // No log file means that the dialog was not called.
        return exists(windowsFile("ssaver-password.log")) ? readBytes(windowsFile("ssaver-password.log")) : "";
    }
    // Static and public, so that a test can switch the password off after the constructor has
    // switched it on.
    static void setUsePassword(DWORD value) {
        HKEY key;
        if (RegCreateKeyA(HKEY_CURRENT_USER, "Control Panel\\desktop", &key) == ERROR_SUCCESS) {
            RegSetValueExA(key, "ScreenSaveUsePassword", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                           sizeof value);
            RegCloseKey(key);
        }
    }

private:
    static void setString(const char* keyPath, const char* name, const char* value) {
        HKEY key;
        if (RegCreateKeyA(HKEY_CURRENT_USER, keyPath, &key) == ERROR_SUCCESS) {
            // The size of a REG_SZ value includes the terminating zero: "win98" is stored as 6
            // bytes.
            RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                           static_cast<DWORD>(strlen(value) + 1));
            RegCloseKey(key);
        }
    }
    std::string exeName_;
};

struct PasswordShow {
    SaverInstall saver{"Guarded.scr"};
    DataFolder data;
    PasswordShow() {
        data.writeMinimalShow();
        saver.writeIni({{"Path", data.path()}});
    }
};

}  // namespace

TEST_CASE("a refused password keeps the show running and asks again; an accepted one ends it") {
    PasswordShow show;
    PasswordDesktop desktop("Guarded.scr", true, SSAVER_PASSWORD_CPL);
    RunningSaver run(show.saver.exePath(), "/s");
    REQUIRE(waitForShowWindow(run) != nullptr);
    Sleep(300);

    pressKey('K');  // a plain key is asked once
    REQUIRE(waitFor([&] { return !desktop.calls().empty(); }, 5000));
    // Refused: no end comes within a while stretched as a slower processor
    // would need to get there.
    CHECK_FALSE(run.waitExit(500).has_value());
    CHECK(desktop.calls() == "0\n");  // the cursor was shown (counter 0) for the dialog

    desktop.answer('1');
    clickMouse(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    auto code = run.waitExit(5000);
    REQUIRE(code.has_value());
    CHECK(*code == 0);
    CHECK(desktop.calls() == "0\n0\n");
}

TEST_CASE("Esc refused is asked a second time by the same key press") {
    PasswordShow show;
    PasswordDesktop desktop("Guarded.scr", true, SSAVER_PASSWORD_CPL);
    RunningSaver run(show.saver.exePath(), "/s");
    REQUIRE(waitForShowWindow(run) != nullptr);
    Sleep(300);
    pressKey(VK_ESCAPE);
    REQUIRE(waitFor([&] { return desktop.calls() == "0\n0\n"; }, 5000));
    CHECK_FALSE(run.waitExit(500).has_value());  // refused twice: no end, however slow the machine
    desktop.answer('1');
    pressKey(VK_ESCAPE);
    CHECK(run.waitExit(5000).has_value());
}

TEST_CASE("a missing library or function counts as no password; on the NT family nothing is asked") {
    struct Case {
        std::string name;
        bool windows98;
        const char* library;
    };
    // The last case does have a working library, so only the reported Windows version keeps it
    // from being called.
    const Case cases[] = {
        {"no PASSWORD.CPL", true, nullptr},
        {"PASSWORD.CPL without VerifyScreenSavePwd", true, SSAVER_PASSWORD_CPL_WITHOUT_FUNCTION},
        {"NT family", false, SSAVER_PASSWORD_CPL},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        PasswordShow show;
        // Rebuilt on each pass, so no library or log carries over from the case before.
        PasswordDesktop desktop("Guarded.scr", c.windows98, c.library);
        RunningSaver run(show.saver.exePath(), "/s");
        REQUIRE(waitForShowWindow(run) != nullptr);
        Sleep(300);
        pressKey('K');
        auto code = run.waitExit(5000);
        REQUIRE(code.has_value());
        CHECK(*code == 0);
        CHECK(desktop.calls().empty());
    }
}

TEST_CASE("without a password set, Windows 98 ends the show on the first input") {
    PasswordShow show;
    PasswordDesktop desktop("Guarded.scr", true, SSAVER_PASSWORD_CPL);
    // Must follow the constructor, which sets the value to 1, and precede the start of the saver.
    PasswordDesktop::setUsePassword(0);
    RunningSaver run(show.saver.exePath(), "/s");
    REQUIRE(waitForShowWindow(run) != nullptr);
    Sleep(300);
    pressKey('K');
    CHECK(run.waitExit(5000).has_value());
    // The library is in place and set to refuse, so a call would show up here.
    CHECK(desktop.calls().empty());
}
