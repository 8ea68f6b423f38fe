/*
 * Checks how a raw command line becomes parameters and then a startup state. One table compares
 * whole parameter lists from splitCommandLine; the next passes parseCommandLine a counting
 * callback that stands in for the foreground query. The count shows which modes record that window
 * and that they ask for it just once.
 */
#include "startup/command_line.h"

#include <doctest/doctest.h>

using namespace ssaver;

namespace {
// Non-zero, so a recorded window differs from the 0 expected where none is recorded.
constexpr WindowHandle kForeground = 0x5150;
}

TEST_CASE("command-line splitting") {
    struct Case {
        const char* line;
        std::vector<std::string> params;  // parameter 0 included
    };
    // Blanks and control characters separate parameters; 0xE9 and 0xA0 do not, even where char is
    // signed. Quotes are dropped but keep the blanks inside them, and an empty pair on its own
    // yields no parameter. The literal is split before 99 because \x1f would take the 9s as
    // further hex digits.
    const Case cases[] = {
        {"ssaver.scr", {"ssaver.scr"}},
        {"ssaver.scr /s", {"ssaver.scr", "/s"}},
        {"\"C:\\My Saver\\ssaver.scr\" /p 1234", {"C:\\My Saver\\ssaver.scr", "/p", "1234"}},
        {"x.scr \t\r\n /a\x01\x1f" "99", {"x.scr", "/a", "99"}},
        {"x.scr a\"b c\"d e", {"x.scr", "ab cd", "e"}},
        {"x.scr \"unterminated quote", {"x.scr", "unterminated quote"}},
        {"x.scr \"\"/s", {"x.scr", "/s"}},
        {"x.scr \"\" \"\" /c", {"x.scr", "/c"}},
        {"x.scr \"\"\"\"/s", {"x.scr", "/s"}},
        {"x.scr \" \" /s", {"x.scr", " ", "/s"}},
        {"x.scr a\"\"b", {"x.scr", "ab"}},
        {"x.scr caf\xe9 \xa0x", {"x.scr", "caf\xe9", "\xa0x"}},
        {"x.scr   ", {"x.scr"}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.line);
        CHECK(splitCommandLine(c.line) == c.params);
    }
}

TEST_CASE("run modes, host window and foreground window from the command line") {
    struct Case {
        const char* args;
        RunMode mode;
        WindowHandle host;
        bool recordsForeground;
    };
    // For c the second character decides, so /config and /c:1234 count. For p and a the switch
    // must be exactly two characters with a parameter after it, so /pa 1234 ends as rmSaver. An
    // unreadable or too large number gives host 0 but keeps the mode. $4D2 is hexadecimal: 4*256 +
    // 13*16 + 2 = 1234.
    const Case cases[] = {
        {"", RunMode::rmConfig, 0, false},
        {"/c", RunMode::rmConfigParented, 0, true},
        {"/c:1234", RunMode::rmConfigParented, 0, true},
        {"/C", RunMode::rmConfigParented, 0, true},
        {"-c", RunMode::rmConfigParented, 0, true},
        {"/config", RunMode::rmConfigParented, 0, true},
        {"/c 1234", RunMode::rmConfigParented, 0, true},
        {"/s", RunMode::rmSaver, 0, true},
        {"/S", RunMode::rmSaver, 0, true},
        {"-s", RunMode::rmSaver, 0, true},
        {"xs", RunMode::rmSaver, 0, true},
        {"/screensaver", RunMode::rmSaver, 0, true},
        {"s", RunMode::rmSaver, 0, true},
        {"/", RunMode::rmSaver, 0, true},
        {"/q", RunMode::rmSaver, 0, true},
        {"cs", RunMode::rmSaver, 0, true},
        {"/p 1234", RunMode::rmPreview, 1234, false},
        {"/P 1234", RunMode::rmPreview, 1234, false},
        {"/p $4D2", RunMode::rmPreview, 1234, false},
        {"/p 0x4D2", RunMode::rmPreview, 1234, false},
        {"/p \" 77\"", RunMode::rmPreview, 77, false},
        {"/p abc", RunMode::rmPreview, 0, false},
        {"/p 99999999999", RunMode::rmPreview, 0, false},
        {"/p 1234 extra", RunMode::rmPreview, 1234, false},
        {"/p", RunMode::rmSaver, 0, true},
        {"/p:1234", RunMode::rmSaver, 0, true},
        {"/pa 1234", RunMode::rmSaver, 0, true},
        {"/a 1234", RunMode::rmPassword, 1234, false},
        {"-A 0x10", RunMode::rmPassword, 16, false},
        {"/a 0", RunMode::rmPassword, 0, false},
        {"/a", RunMode::rmSaver, 0, true},
        {"/a:1234", RunMode::rmSaver, 0, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.args);
        int asked = 0;
        // With empty args the trailing blank adds no parameter, leaving just the program name.
        StartupState state = parseCommandLine(std::string("C:\\ssaver.scr ") + c.args, [&] {
            ++asked;
            return kForeground;
        });
        CHECK(state.runMode == c.mode);
        CHECK(state.hostWindow == c.host);
        CHECK(state.prevForegroundWindow == (c.recordsForeground ? kForeground : 0));
        CHECK(asked == (c.recordsForeground ? 1 : 0));
    }
}

TEST_CASE("a negative window number is used unchanged as the handle's bits") {
    StartupState state = parseCommandLine("x.scr /p -2", [] { return WindowHandle{0}; });
    // The step through intptr_t sign-extends: in a 64-bit handle, -2 is 0xFFFFFFFFFFFFFFFE.
    CHECK(state.hostWindow == static_cast<WindowHandle>(static_cast<std::intptr_t>(-2)));
}
