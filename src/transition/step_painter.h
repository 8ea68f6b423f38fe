#pragma once
// Draws one step of an effect over a whole area: on a large area in two bands of
// rows at once, the calling thread taking the top band and a helper thread the
// bottom one, so that a full-frame step costs about half its time.
#include "transition/effect.h"
#include "base/helper_thread.h"

namespace ssaver {

class StepPainter {
public:
    // Areas of fewer pixels are drawn in one band: splitting would cost more than it saves.
    static constexpr long kSplitPixels = 4096;

    // Gets ready for steps on an area of this size: starts the helper thread when
    // the area is large enough (raises std::system_error when it cannot).
    void prepare(int width, int height);

    // The helper thread when it runs, for other work split in halves; else null.
    HelperThread* helper() { return helper_.running() ? &helper_ : nullptr; }

    // Draws `effect` from `previous` to `progress`; returns the changed part of the canvas.
    Rect draw(const Effect& effect, const FrameView& canvas, const FrameView& from, const FrameView& to,
              int progress, int previous, EffectScratch& scratch);

private:
    HelperThread helper_;
};

}  // namespace ssaver
