#pragma once
// The preview pane: the selected slide's transition played from the slide
// before it by the screen saver's own picture area and transition component,
// at the slide's speed, again and again. Each round shows the slide before
// for a moment, runs the transition, and holds the selected slide; its
// pictures are made on a worker of the pane's own (preview_picture_job.h).
#include "studio/show_wide_values.h"
#include "studio/slide.h"
#include "studio_win32/preview_picture_job.h"
#include "win32/gdi.h"
#include "win32/panel.h"
#include "win32/pic_show_window.h"
#include "win32/window.h"

#include "imaging/bitmap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ssaver::win32 {

class TransitionPreview : public Window {
public:
    explicit TransitionPreview(HWND parent);
    ~TransitionPreview() override;

    // Plays `selected` coming in over `before` (none: the background alone)
    // from the start of a round; nothing selected shows the background.
    void play(const std::optional<Slide>& before, const std::optional<Slide>& selected, COLORREF background);
    // The show's caption strip across the top of the pane, as the show draws
    // it: only with both a caption and a launch text; none without a show.
    void setCaptionStrip(const ShowWideValues* show);

    // How long the slide before and the selected slide are held in each round.
    static constexpr UINT kBeforeHoldMs = 800;
    static constexpr UINT kAfterHoldMs = 1500;

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    enum class Phase { Idle, Before, Transition, After, Restart };
    // Asks the worker for the pair; the round starts when they come.
    void loadPictures();
    void picturesMade();
    void showBefore();
    void startTransition();
    void transitionDone();
    void startRound();
    void layout();

    UniqueFont stripFont_;  // before the strip that borrows it
    std::unique_ptr<Panel> strip_;
    std::unique_ptr<PicShowWindow> area_;
    std::optional<Slide> before_, selected_;
    Bitmap beforePicture_, selectedPicture_;
    std::unique_ptr<PreviewPictureJob> pictures_;
    bool loading_ = false;  // a pair asked for and not yet come
    COLORREF background_ = 0;
    Phase phase_ = Phase::Idle;
    std::uint32_t seed_ = 1;
};

}  // namespace ssaver::win32
