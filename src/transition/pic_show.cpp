#include "transition/pic_show.h"

#include <algorithm>

#include "transition/centred_layout.h"
#include "transition/effect_table.h"
#include "transition/pixel_rows.h"

namespace ssaver {

namespace {
// How long the worker waits before it hands the completion over again.
constexpr std::int64_t kRetryPostMicros = 10000;
}  // namespace

PicShow::PicShow(TransitionHost& host, PacingClock& clock) : host_(host), clock_(clock) {}

PicShow::~PicShow() { abandon(); }

void PicShow::setStep(int percent) { step_ = std::clamp(percent, 1, 100); }

void PicShow::setStyle(int style) {
    style_ = style & 0xFF;
    // Most shows' pictures fill the area; for another size the transition prepares itself.
    if (!busy_) preparer_.start(effectForStyle(style_), canvas_.width, canvas_.height, seed_, color_);
}

void PicShow::setPicture(const Bitmap& picture) { picture_ = frameOf(picture); }

void PicShow::setBgPicture(const Bitmap& picture) { bgPicture_ = frameOf(picture); }

void PicShow::setAreaSize(int width, int height) {
    const bool wasBusy = busy_;
    abandon();
    ownCanvas_ = Frame(std::max(width, 0), std::max(height, 0));
    resetArea(ownCanvas_.view());
    if (wasBusy && onComplete_) onComplete_();
}

void PicShow::attachCanvas(const FrameView& pixels) {
    const bool wasBusy = busy_;
    abandon();
    ownCanvas_ = Frame();
    resetArea(pixels);
    if (wasBusy && onComplete_) onComplete_();
}

void PicShow::resetArea(const FrameView& pixels) {
    canvas_ = pixels;
    repaint();
}

void PicShow::repaint() {
    if (busy_ || canvas_.empty()) return;
    drawResting(canvas_, color_, bgPicture_, picture_);
    host_.invalidate({0, 0, canvas_.width, canvas_.height});
}

void PicShow::startTransition() {
    if (busy_ || picture_.empty()) return;
    busy_ = true;
    try {
        prepare();
        if (threaded_)
            worker_ = std::thread(&PicShow::pace, this, signal_, steps_,
                                  static_cast<std::int64_t>(delay_) * 1000);
    } catch (...) {
        release();
        busy_ = false;
        throw;
    }
    if (threaded_) return;
    for (int k = 0; k < steps_; ++k) {
        const std::int64_t started = clock_.nowMicros();
        drawStep(k);
        if (k + 1 < steps_) clock_.sleepUntil(started + static_cast<std::int64_t>(delay_) * 1000, *signal_);
    }
    finish();
}

void PicShow::prepare() {
    const Rect area{0, 0, canvas_.width, canvas_.height};
    region_ = intersect(area, centredPlace(area.width(), area.height(), picture_.width(), picture_.height()));
    effect_ = region_.empty() ? nullptr : effectForStyle(style_);
    // Without an effect the one step draws the resting image straight onto the
    // canvas. With one, the target and the starting image keep their memory from
    // one transition to the next (see Frame::reshape).
    if (effect_) {
        target_.reshape(canvas_.width, canvas_.height);
        drawResting(target_.view(), color_, bgPicture_, picture_);
        start_.reshape(region_.width(), region_.height());
        copyShifted(start_.view(), {0, 0, region_.width(), region_.height()}, canvas_, -region_.left, -region_.top);
    }

    const std::uint32_t seed = seed_++;
    if (effect_) painter_.prepare(region_.width(), region_.height());
    if (!preparer_.take(effect_, region_.width(), region_.height(), seed, color_, scratch_)) {
        scratch_.reset(region_.width(), region_.height(), seed, color_);
        const RevealMap::HelperLoan loan(scratch_.map, painter_.helper());
        if (effect_ && effect_->prepare) effect_->prepare(scratch_);
    }
    steps_ = effect_ ? 1 + (100 + step_ - 1) / step_ : 1;
    shownProgress_ = 0;
    signal_ = std::make_shared<StepSignal>();
}

int PicShow::progressOf(int step) const {
    if (!effect_) return 100;
    return std::min(100, step * step_);
}

void PicShow::drawStep(int step) {
    const Rect area{0, 0, canvas_.width, canvas_.height};
    const int progress = progressOf(step);
    Rect changed;
    if (!effect_) {
        drawResting(canvas_, color_, bgPicture_, picture_);
        changed = area;
    } else {
        if (step == 0 && region_ != area) {
            // The starting frame: around the new picture the target shows at once.
            const FrameView target = target_.view();
            copyRect(canvas_, target, {0, 0, area.right, region_.top});
            copyRect(canvas_, target, {0, region_.bottom, area.right, area.bottom});
            copyRect(canvas_, target, {0, region_.top, region_.left, region_.bottom});
            copyRect(canvas_, target, {region_.right, region_.top, area.right, region_.bottom});
            changed = area;
        }
        if (progress > shownProgress_) {
            const Rect drawn = painter_.draw(*effect_, subView(canvas_, region_), start_.view(),
                                             subView(target_.view(), region_), progress, shownProgress_, scratch_);
            changed = unite(changed, offsetRect(drawn, region_.left, region_.top));
            shownProgress_ = progress;
        }
    }
    if (!changed.empty()) host_.invalidate(changed);
}

void PicShow::pace(std::shared_ptr<StepSignal> signal, int steps, std::int64_t delayMicros) {
    host_.workerStarted();
    struct Finished {
        TransitionHost& host;
        ~Finished() { host.workerFinished(); }
    } finished{host_};
    bool cutShort = false;
    for (int k = 0; k < steps; ++k) {
        const std::int64_t started = clock_.nowMicros();
        // `this` is touched only on the GUI thread and only while the signal is live;
        // the component cancels it before it goes away.
        const bool posted = host_.postToGuiThread([this, signal, k] {
            if (signal->cancelled()) return;
            drawStep(k);
            signal->markDrawn(k);
        });
        if (!posted) {
            // Nobody would ever draw this step: waiting for it would keep the
            // component busy for good, and no completion would start the next slide.
            cutShort = true;
            break;
        }
        if (!signal->waitDrawn(k)) return;
        if (k + 1 < steps && !clock_.sleepUntil(started + delayMicros, *signal)) return;
    }
    // The completion must reach the GUI thread whatever happened to the steps, so
    // a refused hand-over is tried again until it goes through or the transition
    // is abandoned. A transition cut short shows its last frame at once.
    const auto finishing = [this, signal, cutShort] {
        if (signal->cancelled()) return;
        if (cutShort) drawStep(steps_ - 1);
        finish();
    };
    while (!host_.postToGuiThread(finishing))
        if (!clock_.sleepUntil(clock_.nowMicros() + kRetryPostMicros, *signal)) return;
}

void PicShow::finish() {
    if (worker_.joinable()) worker_.join();  // it has posted this and is returning
    release();
    busy_ = false;
    if (onComplete_) onComplete_();
}

void PicShow::abandon() {
    if (signal_) signal_->cancel();
    if (worker_.joinable()) worker_.join();
    release();
    busy_ = false;
}

void PicShow::release() {
    signal_.reset();
    effect_ = nullptr;
}

}  // namespace ssaver
