#include "show/input_watch.h"

#include <cstdlib>

namespace ssaver {

bool MovedBeyondThreshold(InputWatchState& state, int x, int y) {
    bool moved = false;
    if (state.LastMouseX != 0)
        moved = std::abs(state.LastMouseX - x) > 5 || std::abs(state.LastMouseY - y) > 5;
    state.LastMouseX = x;
    state.LastMouseY = y;
    return moved;
}

namespace {

// The ask step: true when it ended the show, so the filter returns at once.
bool askToEnd(InputWatchHost& host) {
    host.ProcessMessages();
    if (host.VerifySaverPassword()) {
        host.RequestClose();
        return true;
    }
    host.ProcessMessages();
    return false;
}

// Runs the ask step with other input ignored meanwhile (all but Esc).
bool askSuspended(InputWatchState& state, InputWatchHost& host) {
    state.InputSuspended = true;
    if (askToEnd(host)) return true;  // stays suspended: the show is ending
    state.InputSuspended = false;
    return false;
}

}  // namespace

void FilterInputMessage(QueuedMessage& message, InputWatchState& state, InputWatchHost& host) {
    if (message.message == kWmRButtonDown) message.message = kWmLButtonDown;

    const bool keyDown = message.message == kWmKeyDown;
    if (keyDown && message.wParam == kVkEscape && askToEnd(host)) return;
    if (state.InputSuspended) return;

    if (message.message == kWmMouseMove && MovedBeyondThreshold(state, message.x, message.y)) {
        state.LaunchRequested = false;
        if (askSuspended(state, host)) return;
    }
    if (keyDown && message.wParam == kVkF12) {
        state.LaunchRequested = true;
        if (askSuspended(state, host)) return;
    }
    if (message.message == kWmLButtonDown || message.message == kWmMButtonDown) {
        if (askSuspended(state, host)) return;
    }
    if (keyDown) askToEnd(host);
}

}  // namespace ssaver
