#pragma once
// What the transition component needs from the window that shows it. The Win32
// show window implements it with a posted window message and InvalidateRect;
// tests implement it with a queue they pump themselves.
#include <functional>

#include "base/rect.h"

namespace ssaver {

class TransitionHost {
public:
    virtual ~TransitionHost() = default;
    // Any thread: runs `work` later on the GUI thread, in the order posted. Must
    // not block and must not run `work` before returning. False when the work
    // could not be handed over (a full message queue): it will never run then.
    virtual bool postToGuiThread(std::function<void()> work) = 0;
    // GUI thread: `changed` (area coordinates) of the canvas is new and must be shown.
    virtual void invalidate(const Rect& changed) = 0;
    // On a new pacing worker, before its first step: the place to raise its
    // priority and the precision of the system's timed waits.
    virtual void workerStarted() {}
    // On the pacing worker, as it ends, however it ends: undoes workerStarted.
    virtual void workerFinished() {}
};

}  // namespace ssaver
