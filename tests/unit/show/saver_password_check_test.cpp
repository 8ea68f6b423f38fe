// verifySaverPassword's paths: which system pieces it touches, what it answers,
// and where it leaves the cursor counter.
#include "show/saver_password_check.h"

#include "fakes/fake_password_system.h"
#include "fakes/fake_show_system.h"

#include <doctest/doctest.h>

#include <optional>

using namespace ssaver;
using testing::FakePasswordSystem;
using testing::FakeShowSystem;

namespace {
constexpr std::uintptr_t kShowWindow = 0xBEEF;
constexpr std::uint32_t kNt = FakePasswordSystem::kPlatformNt;
constexpr std::uint32_t k9x = kPlatformWin32Windows;
// Also the start value of cursorDuringDialog, so a dialog that never ran cannot pass for one that
// saw the counter at 0.
constexpr int kUntouched = 99;  // cursorAfter: no showCursor call at all
}  // namespace

TEST_CASE("the password check asks only Windows 9x with a password set, and puts the cursor back") {
    // The defaults describe Windows 9x with the password value 1, a loadable dialog, and a cursor
    // the show has hidden (counter -1). A row names only what differs, and must do so in
    // declaration order, as designated initializers require.
    struct Case {
        const char* name;
        std::uint32_t platform = k9x;
        std::optional<std::uint32_t> usePassword = 1;
        bool dialogMissing = false;
        // Left empty, it means that no dialog may appear: nothing is queued for the fake, and
        // dialogsShown must stay 0.
        std::optional<bool> answer = std::nullopt;
        // Passed to the check on its own, apart from the counter in cursorStart. It decides
        // whether the cursor is hidden again afterwards: a start at -1 ends at -1 with it and at 0
        // without it.
        bool hiddenByShow = true;
        int cursorStart = -1;
        // expected
        bool result = true;
        int registryReads = 1;
        // Counts attempts, not successes: the rows with dialogMissing keep the default 1.
        int dialogLoads = 1;
        int cursorAfter = kUntouched;
    };
    // With an answer queued, a counter of -1 goes to 0 for the dialog and back to -1 if the show
    // had hidden the cursor. From -2 without that flag it rises to 0 and stays there. A missing
    // library gives the same end values, but counts as accepted, because the default result is
    // true.
    const Case cases[] = {
        {.name = "NT family", .platform = kNt, .registryReads = 0, .dialogLoads = 0},
        {.name = "a platform neither 9x nor NT", .platform = 0, .registryReads = 0, .dialogLoads = 0},
        {.name = "9x, value absent or not a REG_DWORD", .usePassword = std::nullopt, .dialogLoads = 0},
        {.name = "9x, value 0", .usePassword = 0, .dialogLoads = 0},
        {.name = "accepted, cursor hidden by the show", .answer = true, .cursorAfter = -1},
        {.name = "cancelled, cursor hidden by the show", .answer = false, .result = false, .cursorAfter = -1},
        {.name = "accepted, cursor not hidden by the show",
         .answer = true, .hiddenByShow = false, .cursorStart = -2, .cursorAfter = 0},
        {.name = "any non-zero value is a password",
         .usePassword = 0xFFFFFFFFu, .answer = false, .hiddenByShow = false, .result = false, .cursorAfter = 0},
        {.name = "library or function missing", .dialogMissing = true, .cursorAfter = -1},
        {.name = "library missing, cursor not hidden by the show",
         .dialogMissing = true, .hiddenByShow = false, .cursorAfter = 0},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        FakePasswordSystem passwords;
        passwords.platform = c.platform;
        passwords.usePassword = c.usePassword;
        passwords.dialogMissing = c.dialogMissing;
        if (c.answer) passwords.answers.push_back(*c.answer);
        FakeShowSystem system(c.cursorStart);
        int cursorDuringDialog = kUntouched;
        // Samples the counter while the dialog is up. After the call it would be too late, since a
        // cursor hidden by the show is back at -1 by then.
        passwords.duringDialog = [&] { cursorDuringDialog = system.cursorCounter; };

        // The first flag says that the show is already closing, the second that the show hid the
        // cursor.
        CHECK(verifySaverPassword({false, c.hiddenByShow}, passwords, system, kShowWindow) == c.result);

        CHECK(passwords.registryReads == c.registryReads);
        CHECK(passwords.dialogLoads == c.dialogLoads);
        CHECK(passwords.dialogsShown == (c.answer ? 1 : 0));
        if (c.answer) {
            // Windows draws the cursor only at a counter of 0 or more, so the user can use the
            // mouse in the dialog.
            CHECK(cursorDuringDialog == 0);
            CHECK(passwords.lastOwner == kShowWindow);
        }
        // An unchanged counter would not be proof enough, because a show and a hide cancel out.
        // These rows therefore demand that showCursor was not called at all.
        if (c.cursorAfter == kUntouched) {
            CHECK(system.showCursorCalls == 0);
        } else {
            CHECK(system.cursorCounter == c.cursorAfter);
        }
    }
}

// The fake is set up so that a check that did go on would find a password and a cancelled dialog.
// Even the platform query, the first step, must not happen.
TEST_CASE("a check while the show is already closing touches nothing") {
    FakePasswordSystem passwords = FakePasswordSystem::win9xWithPassword({false});
    FakeShowSystem system(-1);
    verifySaverPassword({true, true}, passwords, system, kShowWindow);  // either answer ends the show
    CHECK(passwords.platformCalls == 0);
    CHECK(passwords.registryReads == 0);
    CHECK(passwords.dialogLoads == 0);
    CHECK(system.showCursorCalls == 0);
}

// True lets the show end, so a broken registry or dialog cannot lock the user in. A failed read
// also has to stop the check before the library is loaded or the cursor touched.
TEST_CASE("an error inside the registry read or the password dialog counts as no password") {
    SUBCASE("registry read") {
        FakePasswordSystem passwords = FakePasswordSystem::win9xWithPassword({});
        passwords.readFails = true;
        FakeShowSystem system(-1);
        CHECK(verifySaverPassword({false, true}, passwords, system, kShowWindow));
        CHECK(passwords.dialogLoads == 0);
        CHECK(system.showCursorCalls == 0);
    }
    SUBCASE("password dialog") {
        FakePasswordSystem passwords = FakePasswordSystem::win9xWithPassword({});
        passwords.dialogFails = true;
        FakeShowSystem system(-1);
        CHECK(verifySaverPassword({false, true}, passwords, system, kShowWindow));
        CHECK(passwords.dialogsShown == 1);
    }
}

// The queued answers are used in order, first cancelled, then accepted. Two registry reads show
// that neither the setting nor the earlier answer is kept between checks, and the counter is back
// at -1 after both dialogs.
TEST_CASE("each check asks anew: a cancelled dialog is shown again at the next check") {
    FakePasswordSystem passwords = FakePasswordSystem::win9xWithPassword({false, true});
    FakeShowSystem system(-1);
    CHECK_FALSE(verifySaverPassword({false, true}, passwords, system, kShowWindow));
    CHECK(verifySaverPassword({false, true}, passwords, system, kShowWindow));
    CHECK(passwords.registryReads == 2);
    CHECK(passwords.dialogsShown == 2);
    CHECK(system.cursorCounter == -1);
}
