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
// A folder that refuses those writes does not stop the show: the first write
// that fails (a read-only installation, a full disk) turns the show to
// playing from memory, its JPEGs decoded and its pictures fitted at every pass
// and nothing written or deleted any more. A show started never to write
// (ShowRunOptions) plays that way from its first slide.
//
// Everything here runs on the GUI thread but the making of pictures: while a
// slide rests, the show's picture worker makes the next one (the file this
// thread names), so that its transition starts when the slide timer ticks.
// An error leaves showNextSlide at once and goes to the caller (the window
// shows it in the error box), a picture's error as well as when the worker met
// it: no transition starts, the slide timer stays off, slideIndex is not
// advanced and the picture on the screen stays.
#include "data/show_settings.h"
#include "data/show_settings_file.h"
#include "data/slide_descriptor.h"
#include "imaging/bitmap.h"
#include "imaging/frame.h"
#include "show/show_controller.h"
#include "show/show_services.h"
#include "show/slide_picture_files.h"
#include "show/slide_picture_worker.h"

#include <optional>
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
    // Where the pictures are written; the data folder's own files unless set.
    void setPictureFiles(SlidePictureFiles& files) { files_ = &files; }

    void showNextSlide() override;
    // Once the window has its size, before it shows: the worker starts making
    // the first slide's picture, so the window, once it shows, waits for the
    // screen and for what is left of that picture alone.
    void prepareForWindow() override;
    // Returns once the next slide's picture, made ahead, is done and its file
    // closed (a file the worker reads cannot be replaced on Windows).
    void awaitNextPicture() { worker_.waitUntilMade(); }
    // The slide timer's tick: off, then the next slide.
    void onSlideTimer();
    // The transition's completion: the slide stays for its display time, and
    // the worker makes the next slide's picture meanwhile.
    void onTransitionDone();

private:
    void setDisplayInterval(unsigned milliseconds) override;
    void setTransitionStyle(int style) override;
    void setTransitionDelay(std::uint16_t milliseconds) override;
    void startSlideMusic(const std::string& name, const std::string& loopLine) override;
    int randomStyle() override;

    // The data folder's file of slide `number` with `extension` (".dat", ".jpg", ".bmp").
    std::string slideFile(const std::string& number, const char* extension) const;
    // The picture of slide `number` as showNextSlide finds it: its JPEG, else
    // its bitmap; none when neither exists.
    std::optional<PictureOrder> pictureOf(const std::string& number) const;
    // Slide 1's picture in place of a slide without one: its bitmap (its JPEG
    // is not converted on this path), or, once the show plays from memory,
    // its JPEG where there is one.
    std::optional<PictureOrder> firstSlidePicture() const;
    // `path` as the show window asks for it now: fitted or not, kept for writing or not.
    PictureOrder orderOf(const std::string& path, bool jpeg) const;
    // The picture of `order` from the worker; a picture to be written is made
    // again when its file changed since the worker read it.
    PreparedPicture takePicture(const PictureOrder& order);
    // Writes what the folder keeps of a picture (a JPEG's conversion, then the
    // JPEG deleted; a fitted picture over its bitmap). The first write that
    // fails ends the show's writing.
    void keepInFolder(const PictureOrder& order, PreparedPicture& picture);
    // Orders the picture of the slide that comes next from the worker.
    void prepareNext();

    SlideStage& stage_;
    PicShow& picShow_;
    ShowServices& services_;
    SlideMusic* music_ = nullptr;
    DataFolderPictureFiles folderFiles_;
    SlidePictureFiles* files_ = &folderFiles_;
    // A write into the data folder has failed, or the show was started never
    // to write: it plays from memory.
    bool playsFromMemory_ = false;
    // The memory the next picture is made in: the picture shown before the
    // current one, handed back by the transition component.
    Frame nextPicture_;
    // Last: stopped, and its picture in the making dropped, before the rest goes.
    SlidePictureWorker worker_;
};

}  // namespace ssaver
