// The input watch on a running show: filterInputMessage's tests in their order,
// with the password check answering in turn and the ask steps processing queued
// messages through the filter again, and movedBeyondThreshold's measure.
#include "show/input_watch.h"

#include "fakes/fake_full_screen_window.h"
#include "fakes/fake_password_system.h"
#include "fakes/fake_show_system.h"
#include "fakes/memory_ini_file.h"
#include "show/show_controller.h"
#include "show/show_controller_probe.h"

#include <doctest/doctest.h>

#include <deque>
#include <vector>

using namespace ssaver;
using testing::FakeFullScreenWindow;
using testing::FakePasswordSystem;
using testing::FakeShowSystem;
using testing::ShowControllerProbe;
using testing::MemoryIniFile;

namespace {

// Apart from kVkA, these numbers stand for input that must pass without a password check. The ones
// the filter reacts to, such as kWmKeyDown and kVkF12, come from the included headers.
constexpr std::uint32_t kWmKeyUp = 0x0101;
constexpr std::uint32_t kWmSysKeyDown = 0x0104;
constexpr std::uint32_t kWmSysKeyUp = 0x0105;
constexpr std::uint32_t kWmLButtonUp = 0x0202;
constexpr std::uint32_t kWmLButtonDblClk = 0x0203;
constexpr std::uint32_t kWmRButtonUp = 0x0205;
constexpr std::uint32_t kWmRButtonDblClk = 0x0206;
constexpr std::uint32_t kWmMButtonDblClk = 0x0209;
constexpr std::uint32_t kWmMouseWheel = 0x020A;
constexpr std::uintptr_t kVkF4 = 115;
constexpr std::uintptr_t kVkF10 = 121;
constexpr std::uintptr_t kVkA = 'A';

QueuedMessage key(std::uintptr_t vk) { return {kWmKeyDown, vk, 0, 0}; }
QueuedMessage msg(std::uint32_t number, std::uintptr_t wParam = 0) { return {number, wParam, 0, 0}; }
QueuedMessage move(int x, int y) { return {kWmMouseMove, 0, x, y}; }

// A show past its first activation, on Windows 9x with a screen-saver password,
// its filter installed as the application-wide hook.
struct RunningShow {
    // The answers move into the password fake, which hands them out one per dialog. A test
    // therefore has to list exactly as many as it expects checks.
    explicit RunningShow(std::deque<bool> answers)
        : passwords(FakePasswordSystem::win9xWithPassword(std::move(answers))),
          show(window, system, passwords, ini, window.services) {
        // The lambda holds this, so a rig must stay where it was built: a copied or moved one
        // would filter into the old object. Routing the window's messages back here is what lets a
        // check process queued messages through the same filter again.
        window.filter = [this](QueuedMessage& m) { show.filterInputMessage(m); };
        window.filterInstalled = true;
    }
    // Members are built in declaration order, whatever the initializer list says. The show is
    // handed the window, its services, the system, the passwords and the ini file, so it has to
    // stay last.
    MemoryIniFile ini;
    FakeShowSystem system{-1};
    FakeFullScreenWindow window;
    FakePasswordSystem passwords;
    ShowController show;
};

}  // namespace

TEST_CASE("the filter's tests in order, as sequences of messages") {
    struct Case {
        const char* name;
        InputWatchState start;
        std::vector<QueuedMessage> messages;  // taken from the queue one after another
        std::vector<QueuedMessage> queued;    // waiting in the queue, taken by the first ask step
        std::deque<bool> answers;             // the password dialog's answers in order
        // expected
        int checks;
        bool closed;
        bool launchRequested;
        // The final state tells the ask paths apart. Clicks, F12 and mouse moves suspend input
        // before asking; a refusal lifts that and an allowed check leaves it. Esc and plain keys
        // ask without touching it, so Esc refused while suspended stays suspended.
        bool suspended;
        std::uint32_t firstDispatched = 0;  // the first message's number after the filter; 0: not checked
        int lastMouseX = -1;                // -1: not checked
    };
    // The fields are inputSuspended, launchRequested, lastMouseX and lastMouseY. The recorded
    // position is not 0, so a first move is measured against 100, 100 instead of only being
    // recorded.
    const InputWatchState running{false, false, 100, 100};
    const InputWatchState suspended{true, false, 100, 100};
    // Two tests can ask about one key. F12 with {false, true} suspends input and asks; the refusal
    // resumes input, so the any-key test sees the same key, asks again and closes: two checks.
    // Nested messages run before the outer dialog. For Esc with a queued A, the A is refused
    // first, then Esc, then Esc once more as any key: three checks. With a queued move to 400
    // during the check for a move to 200, lastMouseX stays 200, because suspended input is not
    // measured.
    const Case cases[] = {
        {"Esc while suspended still asks", suspended, {key(kVkEscape)}, {}, {true},
         1, true, false, true},
        {"Esc while suspended, refused: the any-key test is not reached", suspended, {key(kVkEscape)}, {}, {false},
         1, false, false, true},
        {"suspended ignores all else; a right button is still rewritten", suspended,
         {msg(kWmRButtonDown), move(400, 400), key(kVkF12), msg(kWmLButtonDown), msg(kWmMButtonDown), key(kVkA)},
         {}, {}, 0, false, false, true, kWmLButtonDown, 100},
        {"right button: asked as a left click and dispatched as one", running, {msg(kWmRButtonDown)}, {}, {true},
         1, true, false, true, kWmLButtonDown},
        {"right button refused: the show goes on, input no longer suspended", running, {msg(kWmRButtonDown)}, {},
         {false}, 1, false, false, false, kWmLButtonDown},
        {"left button", running, {msg(kWmLButtonDown)}, {}, {true}, 1, true, false, true, kWmLButtonDown},
        {"middle button", running, {msg(kWmMButtonDown)}, {}, {true}, 1, true, false, true, kWmMButtonDown},
        {"plain key: asked without suspending input", running, {key(kVkA)}, {}, {true}, 1, true, false, false},
        {"F12 sets LaunchRequested", running, {key(kVkF12)}, {}, {true}, 1, true, true, true},
        {"F12 refused is asked again by the any-key test, LaunchRequested kept", running, {key(kVkF12)}, {},
         {false, false}, 2, false, true, false},
        {"F12 refused, any-key allows", running, {key(kVkF12)}, {}, {false, true}, 2, true, true, false},
        {"F12 refused, then an allowed click ends with LaunchRequested still set", running,
         {key(kVkF12), msg(kWmLButtonDown)}, {}, {false, false, true}, 3, true, true, true},
        {"F12 refused, then an allowed mouse move clears LaunchRequested", running,
         {key(kVkF12), move(200, 100)}, {}, {false, false, true}, 3, true, false, true},
        {"a refused mouse move clears LaunchRequested", {false, true, 100, 100}, {move(106, 100)}, {}, {false},
         1, false, false, false, 0, 106},
        {"Esc refused is asked again by the any-key test", running, {key(kVkEscape)}, {}, {false, true},
         2, true, false, false},
        {"Esc refused twice: the show goes on", running, {key(kVkEscape)}, {}, {false, false},
         2, false, false, false},
        {"system keys, releases, wheel and double clicks never ask", running,
         {msg(kWmSysKeyDown, kVkF4), msg(kWmSysKeyDown, kVkF10), msg(kWmSysKeyUp, kVkF10), msg(kWmKeyUp, kVkEscape),
          msg(kWmKeyUp, kVkF12), msg(kWmLButtonUp), msg(kWmRButtonUp), msg(kWmMouseWheel), msg(kWmLButtonDblClk),
          msg(kWmRButtonDblClk), msg(kWmMButtonDblClk)},
         {}, {}, 0, false, false, false, kWmSysKeyDown},
        {"the first move after activation only records", {false, false, 0, 0}, {move(300, 300), move(306, 300)}, {},
         {true}, 1, true, false, true, 0, 306},
        {"nested: a queued move is ignored during a move's check, a queued Esc asks", running, {move(200, 200)},
         {move(400, 400), key(kVkEscape)}, {false, false}, 2, false, false, false, 0, 200},
        {"nested: a queued Esc allows, the outer check then asks nothing more", running, {move(200, 200)},
         {key(kVkEscape)}, {true}, 1, true, false, true},
        {"nested: a click and a key queued during F12's check are ignored", running, {key(kVkF12)},
         {msg(kWmLButtonDown), key(kVkA)}, {false, false}, 2, false, true, false},
        {"nested: a key queued during Esc's check asks, since Esc does not suspend input", running,
         {key(kVkEscape)}, {key(kVkA)}, {false, false, false}, 3, false, false, false},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        RunningShow rig(c.answers);
        // The state is planted through the probe, so a case can begin suspended or with a launch
        // already requested without replaying the messages that lead there.
        ShowControllerProbe::input(rig.show) = c.start;
        // The queue has to be filled before the first delivery, since the ask step empties it from
        // inside the filter.
        rig.window.pending.assign(c.queued.begin(), c.queued.end());
        std::vector<QueuedMessage> dispatched;
        // deliver gives back the message as the filter left it, which is how the rewriting of a
        // right click to a left one becomes visible.
        for (const QueuedMessage& m : c.messages) dispatched.push_back(rig.window.deliver(m));

        CHECK(rig.passwords.dialogsShown == c.checks);
        // Leftover answers would mean that an expected check never took place, so the count and
        // the empty list together pin the sequence.
        CHECK(rig.passwords.answers.empty());
        CHECK(ShowControllerProbe::closeRequested(rig.show) == c.closed);
        // The close timer has to run exactly when a close was requested; a refused check must not
        // start it.
        CHECK(rig.window.fakeCloseTimer.enabled() == c.closed);
        CHECK(ShowControllerProbe::input(rig.show).launchRequested == c.launchRequested);
        CHECK(ShowControllerProbe::input(rig.show).inputSuspended == c.suspended);
        if (c.firstDispatched != 0) CHECK(dispatched.front().message == c.firstDispatched);
        if (c.lastMouseX != -1) CHECK(ShowControllerProbe::input(rig.show).lastMouseX == c.lastMouseX);
    }
}

// With nothing queued, processCalls counts the rounds themselves: one before the dialog and, if it
// is refused, one after it. An allowed check ends after the first.
TEST_CASE("the ask step processes pending messages before and after a refused check") {
    RunningShow rig({false});
    rig.window.deliver(msg(kWmLButtonDown));
    CHECK(rig.window.processCalls == 2);

    RunningShow allowed({true});
    allowed.window.deliver(msg(kWmLButtonDown));
    CHECK(allowed.window.processCalls == 1);
}

TEST_CASE("the password dialog during a check sees the cursor, which is hidden again afterwards") {
    RunningShow rig({false});
    // The flag says that the show itself hid the cursor, which is the situation in which a check
    // has to bring it back for the dialog.
    ShowControllerProbe::cursorHiddenByShow(rig.show) = true;
    // 99 is a value the counter does not reach here, so the test also fails if the dialog callback
    // never runs.
    int cursorDuringDialog = 99;
    rig.passwords.duringDialog = [&] { cursorDuringDialog = rig.system.cursorCounter; };
    rig.window.deliver(msg(kWmLButtonDown));
    // On Windows the cursor shows while its display counter is 0 or more. One step up from -1
    // makes it visible, and one step down afterwards restores the hidden state without piling up.
    CHECK(cursorDuringDialog == 0);
    CHECK(rig.system.cursorCounter == -1);
    CHECK(rig.passwords.lastOwner == FakeFullScreenWindow::kHandle);
}

TEST_CASE("MovedBeyondThreshold measures between consecutive considered moves") {
    SUBCASE("one move from a recorded position") {
        struct Case {
            int lastX, lastY, x, y;
            bool moved;
        };
        const Case cases[] = {
            {0, 0, 300, 300, false},     // nothing recorded yet
            {0, 500, 900, 0, false},     // a recorded x of 0 is nothing recorded, whatever y was
            {100, 100, 105, 105, false}, // 5 on both axes is no move
            {100, 100, 95, 95, false},
            {100, 100, 106, 100, true},  // 6 on either axis is one
            {100, 100, 100, 94, true},
            {100, 100, 94, 105, true},
            {-50, 10, -56, 10, true},    // monitors left of the primary give negative positions
        };
        for (const Case& c : cases) {
            CAPTURE(c.lastX);
            CAPTURE(c.x);
            InputWatchState state{false, false, c.lastX, c.lastY};
            // The call both judges and records, so it must come before the position checks. The
            // new position is stored even when the answer is false.
            CHECK(movedBeyondThreshold(state, c.x, c.y) == c.moved);
            CHECK(state.lastMouseX == c.x);
            CHECK(state.lastMouseY == c.y);
        }
    }
    // Each step is 5 on both axes, the largest distance that is no move, and is measured from the
    // step before, not from the start. The pointer gets from 10 to 2005 without one move counting.
    SUBCASE("a slow drift never counts, however far it goes") {
        InputWatchState state;
        for (int step = 0; step < 400; ++step) CHECK_FALSE(movedBeyondThreshold(state, 10 + 5 * step, 10 + 5 * step));
    }
    // Going from 40 to 0 counts and stores x 0, which then reads as nothing recorded. The jump to
    // 600 is therefore only stored, and the way back to 0 is measured again.
    SUBCASE("a position recorded at x 0 makes the next move only record") {
        InputWatchState state{false, false, 40, 40};
        CHECK(movedBeyondThreshold(state, 0, 40));
        CHECK_FALSE(movedBeyondThreshold(state, 600, 600));
        CHECK(movedBeyondThreshold(state, 0, 600));
    }
}
