#include "show/input_watch.h"

#include <cstdlib>

namespace ssaver {

bool movedBeyondThreshold(InputWatchState& state, int x, int y) {
    bool moved = false;
    if (state.lastMouseX != 0)
        moved = std::abs(state.lastMouseX - x) > 5 || std::abs(state.lastMouseY - y) > 5;
    state.lastMouseX = x;
    state.lastMouseY = y;
    return moved;
}

namespace {

// The ask step: true when it ended the show, so the filter returns at once.
bool askToEnd(InputWatchHost& host) {
    host.processMessages();
    if (host.verifySaverPassword()) {
        host.requestClose();
        return true;
    }
    host.processMessages();
    return false;
}

// Runs the ask step with other input ignored meanwhile (all but Esc).
bool askSuspended(InputWatchState& state, InputWatchHost& host) {
    state.inputSuspended = true;
    if (askToEnd(host)) return true;  // stays suspended: the show is ending
    state.inputSuspended = false;
    return false;
}

}  // namespace

void filterInputMessage(QueuedMessage& message, InputWatchState& state, InputWatchHost& host) {
    message.message = mapRightButtonToLeft(message.message);

    const bool keyDown = message.message == kWmKeyDown;
    if (keyDown && message.wParam == kVkEscape && askToEnd(host)) return;
    if (state.inputSuspended) return;

    if (message.message == kWmMouseMove && movedBeyondThreshold(state, message.x, message.y)) {
        state.launchRequested = false;
        if (askSuspended(state, host)) return;
    }
    if (keyDown && message.wParam == kVkF12) {
        state.launchRequested = true;
        if (askSuspended(state, host)) return;
    }
    if (message.message == kWmLButtonDown || message.message == kWmMButtonDown) {
        if (askSuspended(state, host)) return;
    }
    if (keyDown) askToEnd(host);
}

}  // namespace ssaver
