/*
 * Plays one slide's transition in a loop, driven by a phase, one hold timer and the picture area's
 * completion callback. A new selection, size or strip visibility asks the worker for a pair of
 * pictures, and picturesMade starts the round when they come. From there showBefore holds the
 * first picture, startTransition runs the effect, transitionDone holds the result, and the timer
 * leads back to showBefore. A transition already running is not cut off: the Restart phase makes
 * its completion begin the new round.
 */
#include "studio_win32/transition_preview.h"

#include "authoring/show_maker.h"
#include "authoring/slide_picture.h"
#include "base/code_page.h"
#include "base/device_pixels.h"
#include "base/file.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"
#include "transition/effect_table.h"
#include "transition/pic_show.h"
#include "win32/caption_strip.h"
#include "win32/window_dpi.h"

#include <algorithm>

#include <string>

namespace ssaver::win32 {

namespace {

constexpr const char* kPreviewClass = "SSaverStudioPreview";
constexpr UINT_PTR kHoldTimer = 1;

}  // namespace

TransitionPreview::TransitionPreview(HWND parent) {
    WindowCreateArgs args;
    args.className = kPreviewClass;
    args.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    args.exStyle = WS_EX_CLIENTEDGE;
    args.parent = parent;
    create(args);
    strip_ = std::make_unique<Panel>(Panel::Args{hwnd(), RGB(0, 0, 0), RGB(255, 255, 255), false});
    area_ = std::make_unique<PicShowWindow>(hwnd());
    area_->setOnComplete([this] { transitionDone(); });
    pictures_ = std::make_unique<PreviewPictureJob>(hwnd());
}

TransitionPreview::~TransitionPreview() { KillTimer(hwnd(), kHoldTimer); }

void TransitionPreview::play(const std::optional<Slide>& before, const std::optional<Slide>& selected,
                             COLORREF background) {
    const bool same = before == before_ && selected == selected_ && background == background_;
    before_ = before;
    selected_ = selected;
    background_ = background;
    // Playing the same slides over the same background again leaves a running round alone, so a
    // refresh of the window doesn't set it back to its start.
    if (same && phase_ != Phase::Idle) return;  // the round goes on
    loadPictures();
    startRound();
}

void TransitionPreview::setCaptionStrip(const ShowWideValues* show) {
    // The show hides the strip without a launch text.
    std::string text = show && !show->launchText.empty() ? show->stripText : std::string();
    // The show draws the text of its show settings file, in the players' code page.
    if (std::optional<std::string> written = inCodePage(text, kWesternCodePage)) text = *written;
    const auto color = [](const Rgb& rgb) { return RGB(rgb.red, rgb.green, rgb.blue); };
    if (show) {
        strip_->setColor(color(show->stripColor));
        strip_->setTextColor(color(show->stripTextColor));
    }
    strip_->setText(text);
    // Showing or hiding the strip changes the picture area's height, so the pictures must be made
    // again. A change of text or colour alone stops here and the round goes on.
    if (strip_->visible() == !text.empty()) return;
    strip_->setVisible(!text.empty());
    layout();
    loadPictures();
    startRound();
}

void TransitionPreview::layout() {
    // As the show window lays out its strip and its picture area.
    RECT client{};
    GetClientRect(hwnd(), &client);
    const int dpi = windowDpi(hwnd());
    UniqueFont font = captionStripFont(dpi);
    strip_->setFont(font.get());
    // The old font is freed by this assignment, after the strip has been given the new one.
    stripFont_ = std::move(font);
    const int height = strip_->visible() ? toDevicePixels(kCaptionStripHeight, dpi) : 0;
    strip_->setBounds(0, 0, client.right, toDevicePixels(kCaptionStripHeight, dpi));
    area_->setBounds(0, height, client.right, std::max(0, static_cast<int>(client.bottom) - height));
}

void TransitionPreview::loadPictures() {
    RECT client{};
    GetClientRect(area_->hwnd(), &client);
    // An empty path stands for a missing slide. loading_ stays set until picturesMade receives a
    // pair, which holds back any round until then.
    pictures_->request(before_ ? before_->picture : std::string(), selected_ ? selected_->picture : std::string(),
                       client.right, client.bottom);
    loading_ = true;
}

void TransitionPreview::picturesMade() {
    std::optional<PreviewPictureJob::Pair> pair = pictures_->takeMade();
    if (!pair) return;  // made for a selection since left
    beforePicture_ = std::move(pair->before);
    selectedPicture_ = std::move(pair->selected);
    loading_ = false;
    startRound();
}

// Safe to call in any phase: it stops the hold of the round before, then waits for pictures, waits
// for a running transition, or begins.
void TransitionPreview::startRound() {
    KillTimer(hwnd(), kHoldTimer);
    if (loading_) {
        // The round starts when its pictures come.
        phase_ = area_->picShow().busy() ? Phase::Restart : Phase::Idle;
        return;
    }
    area_->setColor(background_);
    area_->picShow().setColor(background_);
    if (area_->picShow().busy()) {
        // The running transition ends at its own pace; the new round starts then.
        phase_ = Phase::Restart;
        return;
    }
    if (selected_) {
        showBefore();
        return;
    }
    phase_ = Phase::Idle;
    area_->picShow().setPicture(Frame());
    area_->picShow().repaint();
    InvalidateRect(area_->hwnd(), nullptr, FALSE);
}

void TransitionPreview::showBefore() {
    PicShow& show = area_->picShow();
    if (beforePicture_.width() > 0) show.setPicture(beforePicture_);
    else show.setPicture(Frame());
    show.repaint();
    InvalidateRect(area_->hwnd(), nullptr, FALSE);
    phase_ = Phase::Before;
    SetTimer(hwnd(), kHoldTimer, kBeforeHoldMs, nullptr);
}

void TransitionPreview::startTransition() {
    PicShow& show = area_->picShow();
    int style = selected_->values.style;
    // Steps the generator and uses its upper 16 bits, as the low bits of such a generator repeat
    // quickly. From seed 1 the new seed is 1103527590, whose upper half is 16838; the remainder
    // plus 1 lies between 1 and kHighestRandomStyle.
    if (style == kRandomStyle) style = 1 + static_cast<int>((seed_ = seed_ * 1103515245u + 12345u) >> 16) % kHighestRandomStyle;
    if (style == kNoTransition) style = 0;
    show.setStyle(style);
    show.setDelay(static_cast<std::uint16_t>(selected_->values.delay));
    if (selectedPicture_.width() > 0) show.setPicture(selectedPicture_);
    else show.setPicture(Frame());
    // Set before the start, because transitionDone ignores a completion that arrives in another
    // phase.
    phase_ = Phase::Transition;
    show.startTransition();
    // Without a picture, or for style 0, nothing runs: the round goes on at once.
    if (phase_ == Phase::Transition && !show.busy()) transitionDone();
}

void TransitionPreview::transitionDone() {
    if (phase_ == Phase::Restart) {
        startRound();
        return;
    }
    // A completion outside a transition must not start the closing hold.
    if (phase_ != Phase::Transition) return;
    InvalidateRect(area_->hwnd(), nullptr, FALSE);
    phase_ = Phase::After;
    SetTimer(hwnd(), kHoldTimer, kAfterHoldMs, nullptr);
}

LRESULT TransitionPreview::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam != kHoldTimer) return 0;
        // A window timer repeats until it is killed, and each hold should end once.
        KillTimer(hwnd(), kHoldTimer);
        if (phase_ == Phase::Before) startTransition();
        else if (phase_ == Phase::After) showBefore();
        return 0;
    case WM_SIZE:
        // Creating the window can send a size message before the constructor has made the picture
        // area.
        if (!area_) return 0;
        layout();
        loadPictures();
        startRound();
        return 0;
    case WM_ERASEBKGND:
        // The strip and the picture area cover the pane, so erasing beneath them would only add
        // flicker.
        return 1;
    case PreviewPictureJob::kMadeMessage:
        picturesMade();
        return 0;
    default:
        return Window::onMessage(message, wParam, lParam);
    }
}

}  // namespace ssaver::win32
