#pragma once
// The slide sequencer: moves the show from one slide to the next. Each call of
// ShowNextSlide reads the next descriptor (its lines set the slide timer, the
// transition's style and delay, and the music), makes the slide's picture ready
// (a JPEG converted once into the ".bmp"; a picture of another size rescaled to
// the show window and written back when the show fits pictures to the window)
// and starts the transition over the picture before. The transition's
// completion switches the slide timer on; its tick calls ShowNextSlide again.
// After the last slide the sequence wraps around to slide 1; when even slide 1
// is gone the show is asked to close.
//
// Everything here runs on the GUI thread. An error leaves ShowNextSlide at once
// and goes to the caller (the window shows it in the error box): no transition
// starts, the slide timer stays off, SlideIndex is not advanced and the picture
// on the screen stays.
#include "base/helper_thread.h"
#include "data/show_settings.h"
#include "data/show_settings_file.h"
#include "data/slide_descriptor.h"
#include "imaging/bitmap.h"
#include "show/full_screen_show.h"
#include "show/timer.h"

#include <string>

namespace ssaver {

class PicShow;

// The show window as the sequencer drives it.
class SlideStage {
public:
    virtual ~SlideStage() = default;
    virtual Timer& TransitionTimer() = 0;
    virtual Timer& LoopTimer() = 0;
    // The show window's own size, what a picture is fitted to.
    virtual int ShowWidth() = 0;
    virtual int ShowHeight() = 0;
    // A number drawn uniformly from 0..count-1 from the source the window seeds.
    virtual int RandomBelow(int count) = 0;
    virtual void RequestClose() = 0;
};

// Where a slide's music goes: starts DataPath + `name`, looping when `loopLine`
// upper-cased is "TRUE".
class SlideMusic {
public:
    virtual ~SlideMusic() = default;
    virtual void StartSlideMusic(const std::string& name, const std::string& loopLine) = 0;
};

class SlideSequencer : public SlideSequence, private SlideDescriptorTarget {
public:
    // `loaded` (DataPath, SlideIndex) and `settings` (FitToWindow) are the show
    // window's, read at each call; all must outlive the sequencer.
    SlideSequencer(SlideStage& stage, PicShow& picShow, LoadedShowData& loaded, const ShowSettings& settings);
    // Music is optional; without it a descriptor's music line is read and dropped.
    void SetMusic(SlideMusic* music) { music_ = music; }

    void ShowNextSlide() override;
    // The slide timer's tick: off, then the next slide.
    void TransitionTimerTimer();
    // The transition's completion: the slide stays for its display time.
    void PicShow1Complete();

private:
    void SetDisplayInterval(unsigned milliseconds) override;
    void SetTransitionStyle(int style) override;
    void SetTransitionDelay(std::uint16_t milliseconds) override;
    void StartSlideMusic(const std::string& name, const std::string& loopLine) override;
    int RandomStyle() override;

    // The ".bmp" at `path`, fitted to the show window and written back when the
    // show asks for it and the size differs.
    Bitmap loadPicture(const std::string& path);
    // The second thread that fitting a picture shares its rows with, started on
    // first use; null when the system has no thread to give.
    HelperThread* fittingHelper();

    SlideStage& stage_;
    PicShow& picShow_;
    LoadedShowData& loaded_;
    const ShowSettings& settings_;
    SlideMusic* music_ = nullptr;
    HelperThread resampleHelper_;
};

}  // namespace ssaver
