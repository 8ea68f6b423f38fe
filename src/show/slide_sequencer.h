#pragma once
// The slide sequencer: moves the show from one slide to the next. Each call of
// showNextSlide reads the next descriptor (its lines set the slide timer, the
// transition's style and delay, and the music), makes the slide's picture ready
// (a JPEG converted once into the ".bmp"; a picture of another size rescaled to
// the show window and written back when the show fits pictures to the window)
// and starts the transition over the picture before. The transition's
// completion switches the slide timer on; its tick calls showNextSlide again.
// After the last slide the sequence wraps around to slide 1; when even slide 1
// is gone the show is asked to close.
//
// Everything here runs on the GUI thread. An error leaves showNextSlide at once
// and goes to the caller (the window shows it in the error box): no transition
// starts, the slide timer stays off, slideIndex is not advanced and the picture
// on the screen stays.
#include "base/helper_thread.h"
#include "data/show_settings.h"
#include "data/show_settings_file.h"
#include "data/slide_descriptor.h"
#include "imaging/bitmap.h"
#include "imaging/frame.h"
#include "show/show_controller.h"
#include "show/show_services.h"

#include <string>

namespace ssaver {

class PicShow;

// The show window as the sequencer drives it.
class SlideStage {
public:
    virtual ~SlideStage() = default;
    // The show window's own size, what a picture is fitted to.
    virtual int showWidth() = 0;
    virtual int showHeight() = 0;
    // A number drawn uniformly from 0..count-1 from the source the window seeds.
    virtual int randomBelow(int count) = 0;
    virtual void requestClose() = 0;
};

// Where a slide's music goes: starts dataPath + `name`, looping when `loopLine`
// upper-cased is "TRUE".
class SlideMusic {
public:
    virtual ~SlideMusic() = default;
    virtual void startSlideMusic(const std::string& name, const std::string& loopLine) = 0;
};

class SlideSequencer : public SlideStarter, private SlideDescriptorTarget {
public:
    // `services` is the show window's: its timers, and what the load read
    // (dataPath, fitToWindow), read at each call; the sequencer advances its
    // slideIndex. All must outlive the sequencer.
    SlideSequencer(SlideStage& stage, PicShow& picShow, ShowServices& services);
    // Music is optional; without it a descriptor's music line is read and dropped.
    void setMusic(SlideMusic* music) { music_ = music; }

    void showNextSlide() override;
    // Before the window shows, makes the memory the first picture is read into,
    // of the window's size (fresh memory costs a page fault a page, for a 4K
    // picture 8100 of them), and reads that picture into it when it needs no
    // fitting. The first showNextSlide takes it as it is, unless it converts a
    // JPEG into that file first, and the window, once it shows, waits for the
    // screen alone.
    void prepareForWindow() override;
    // The slide timer's tick: off, then the next slide.
    void onSlideTimer();
    // The transition's completion: the slide stays for its display time.
    void onTransitionDone();

private:
    void setDisplayInterval(unsigned milliseconds) override;
    void setTransitionStyle(int style) override;
    void setTransitionDelay(std::uint16_t milliseconds) override;
    void startSlideMusic(const std::string& name, const std::string& loopLine) override;
    int randomStyle() override;

    // The data folder's file of slide `number` with `extension` (".dat", ".jpg", ".bmp").
    std::string slideFile(const std::string& number, const char* extension) const;
    // Whether the show fits pictures to the window and `picture` is of another size.
    bool needsFitting(const Frame& picture);
    // Reads the ".bmp" at `path` into `picture`, fitted to the show window and
    // written back when the show asks for it and the size differs.
    void loadPicture(const std::string& path, Frame& picture);
    // Reads the first slide's picture into nextPicture_ if that is all it needs;
    // its path, or empty when nothing usable was read. Errors are left to showNextSlide.
    std::string readFirstPictureAhead();
    // The second thread that fitting a picture shares its rows with, started on
    // first use; null when the system has no thread to give.
    HelperThread* fittingHelper();

    SlideStage& stage_;
    PicShow& picShow_;
    ShowServices& services_;
    SlideMusic* music_ = nullptr;
    HelperThread resampleHelper_;
    // The memory the next picture is read into: the picture shown before the
    // current one, handed back by the transition component.
    Frame nextPicture_;
    // The file whose picture nextPicture_ holds, read before the window showed;
    // the first showNextSlide takes it or forgets it.
    std::string readAhead_;
};

}  // namespace ssaver
