#pragma once
// The transition component: shows a picture over a background colour and a
// background picture, and brings each new picture in with a numbered effect.
//
// The component keeps the last image it painted of its area (the canvas). A
// transition runs from what the canvas shows where the new picture will stand to
// the target (colour, background picture centred, picture centred) in steps of
// `step` percent. A worker thread only paces the steps: it asks the host to draw
// each one on the GUI thread, waits until it is drawn, then sleeps what is left of
// `delay` counted from the step's start. When the last step is drawn the GUI
// thread clears the busy mark and calls the completion handler.
//
// Every method is for the GUI thread. Pictures and the background are always drawn
// at their own size, centred (the only placement the show uses). The host and the
// clock must outlive the component.
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "imaging/bitmap.h"
#include "imaging/frame.h"
#include "transition/effect.h"
#include "transition/effect_preparer.h"
#include "transition/pacing_clock.h"
#include "base/rect.h"
#include "transition/step_painter.h"
#include "transition/step_signal.h"
#include "transition/transition_host.h"

namespace ssaver {

class PicShow {
public:
    explicit PicShow(TransitionHost& host, PacingClock& clock = steadyClock());
    // Abandons a running transition without waiting for its steps (no completion).
    ~PicShow();
    PicShow(const PicShow&) = delete;
    PicShow& operator=(const PicShow&) = delete;

    // The area, in a canvas the component owns, or in pixels the host owns (a DIB
    // section) that stay valid until the next call. Either repaints the resting
    // image (colour, background, picture). A running transition is cut short: it
    // completes at once, with its completion handler.
    void setAreaSize(int width, int height);
    void attachCanvas(const FrameView& pixels);
    const FrameView& canvas() const { return canvas_; }

    // Draws the resting image over the whole canvas (ignored while busy).
    void repaint();

    // Colour as 0x00BBGGRR (a Windows COLORREF).
    void setColor(std::uint32_t colorRef) { color_ = colorRef; }
    std::uint32_t color() const { return color_; }
    // A 24-bit picture is converted to the canvas's layout here, once, so that no
    // step of a transition converts anything.
    void setPicture(const Bitmap& picture);
    void setPicture(Frame picture) { picture_ = std::move(picture); }
    // Shows `picture` from now on and hands back the one shown until now, whose
    // memory the caller can fill with the next picture.
    void exchangePicture(Frame& picture) { std::swap(picture_, picture); }
    const Frame& picture() const { return picture_; }
    void setBgPicture(const Bitmap& picture);
    void setBgPicture(Frame&& picture) { bgPicture_ = std::move(picture); }
    // A copy into the memory the background already has, when it is large enough.
    void setBgPicture(const Frame& picture) { bgPicture_ = picture; }
    const Frame& bgPicture() const { return bgPicture_; }
    // 0 shows the picture at once; 1..127 the numbered effects; 128..255 reuse them.
    // Also starts preparing the effect for a picture that fills the area, on a
    // thread of its own, while the picture is being loaded.
    void setStyle(int style);
    int style() const { return style_; }
    // Percent of progress per step, 1..100 (values outside are clamped).
    void setStep(int percent);
    int step() const { return step_; }
    // Least milliseconds from the start of one step to the start of the next.
    void setDelay(std::uint16_t milliseconds) { delay_ = milliseconds; }
    std::uint16_t delay() const { return delay_; }
    // Without a worker, startTransition draws every step itself before it returns.
    void setThreaded(bool threaded) { threaded_ = threaded; }
    bool threaded() const { return threaded_; }
    void setOnComplete(std::function<void()> handler) { onComplete_ = std::move(handler); }
    // The random effects of a transition follow this seed; every start advances it.
    void setSeed(std::uint32_t seed) { seed_ = seed; }

    bool busy() const { return busy_; }

    // Does nothing while busy or without a picture. Otherwise starts a transition
    // from the canvas to the target; errors while preparing it clear the busy mark
    // and go to the caller.
    void startTransition();

private:
    // Composes the target, takes the starting image and readies the effect (may raise).
    void prepare();
    // GUI thread: draws step `step` (0 is the starting frame) and reports what changed.
    void drawStep(int step);
    // GUI thread, after the last step: joins the worker, clears busy, raises OnComplete.
    void finish();
    // Stops a running transition where it is, without completion.
    void abandon();
    // Ends the transition's hold on its effect and its signal.
    void release();
    void resetArea(const FrameView& pixels);
    // The worker: posts each step, waits until it is drawn, sleeps the rest of the delay.
    void pace(std::shared_ptr<StepSignal> signal, int steps, std::int64_t delayMicros);
    int progressOf(int step) const;

    TransitionHost& host_;
    PacingClock& clock_;
    Frame ownCanvas_;
    FrameView canvas_;

    std::uint32_t color_ = 0;
    Frame picture_;
    Frame bgPicture_;
    int style_ = 51;
    int step_ = 4;
    std::uint16_t delay_ = 40;
    bool threaded_ = true;
    std::function<void()> onComplete_;
    std::uint32_t seed_ = 1;

    // The running transition.
    bool busy_ = false;
    const Effect* effect_ = nullptr;
    int steps_ = 0;
    int shownProgress_ = 0;
    Rect region_;      // where the new picture stands, within the area
    Frame target_;     // the whole area at the end
    Frame start_;      // the canvas of region_ at the start
    EffectScratch scratch_;
    EffectPreparer preparer_;
    StepPainter painter_;
    std::shared_ptr<StepSignal> signal_;
    std::thread worker_;
};

}  // namespace ssaver
