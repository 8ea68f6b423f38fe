#pragma once
// The input watch: every message taken from the show's queue passes through
// filterInputMessage before it is dispatched. A key press, a mouse button or a
// mouse move of more than 5 pixels asks the password check and, when it allows
// it, requests the end of the show. F12 asks for the launch request file.
#include "devices/input_messages.h"

#include <cstdint>

namespace ssaver {

// The queued-message record, as much of it as the watch reads or changes.
struct QueuedMessage {
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    int x = 0;  // cursor position in screen pixels when the message was queued
    int y = 0;
};

// What the watch calls on the show.
class InputWatchHost {
public:
    virtual ~InputWatchHost() = default;
    virtual void processMessages() = 0;       // dispatches queued messages (re-entering the filter)
    virtual bool verifySaverPassword() = 0;   // true: the show may end
    virtual void requestClose() = 0;
};

// The show-wide values the watch reads and writes.
struct InputWatchState {
    bool inputSuspended = false;
    bool launchRequested = false;
    int lastMouseX = 0;  // 0: nothing recorded
    int lastMouseY = 0;
};

// Whether the cursor moved more than 5 pixels on either axis since the last
// considered mouse move; records (x, y).
bool movedBeyondThreshold(InputWatchState& state, int x, int y);

// May change the message's number (right button becomes left button); never
// marks it handled.
void filterInputMessage(QueuedMessage& message, InputWatchState& state, InputWatchHost& host);

}  // namespace ssaver
