// hideCursorExactly and showCursorExactly against a counter that moves as the
// system's does, from the values a show can meet it at.
#include "show/show_system.h"

#include "fakes/fake_show_system.h"

#include <doctest/doctest.h>

using namespace ssaver;
using testing::FakeShowSystem;

TEST_CASE("the cursor counter ends at exactly -1 or 0 whatever it was") {
    // Each operation makes at least one call in each direction, so the number of
    // calls from a start value is fixed: up to the turning point and back.
    struct Case {
        int start;
        int hideCalls;  // hideCursorExactly: show until >= 0, then hide until < 0
        int showCalls;  // showCursorExactly: hide until < 0, then show until >= 0
    };
    const Case cases[] = {
        {-3, 3 + 1, 1 + 4},
        {-1, 1 + 1, 1 + 2},
        {0, 1 + 2, 1 + 1},
        {1, 1 + 3, 2 + 1},
        {2, 1 + 4, 3 + 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.start);
        FakeShowSystem hidden(c.start);
        hideCursorExactly(hidden);
        CHECK(hidden.cursorCounter == -1);
        CHECK(hidden.showCursorCalls == c.hideCalls);

        FakeShowSystem shown(c.start);
        showCursorExactly(shown);
        CHECK(shown.cursorCounter == 0);
        CHECK(shown.showCursorCalls == c.showCalls);
    }
}
