#include "show/slide_sequencer.h"

#include "base/file.h"

#include <exception>
#include <system_error>
#include <utility>

#include "data/data_folder.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"
#include "imaging/resample.h"
#include "transition/effect_table.h"
#include "transition/pic_show.h"

namespace ssaver {

SlideSequencer::SlideSequencer(SlideStage& stage, PicShow& picShow, ShowServices& services)
    : stage_(stage), picShow_(picShow), services_(services) {}

void SlideSequencer::showNextSlide() {
    services_.loopTimer.setEnabled(false);
    const std::string& dataPath = services_.loaded.dataPath;
    std::string number = slideNumberText(services_.loaded.slideIndex);
    std::string readAhead = std::exchange(readAhead_, {});

    if (fileExists(slideFile(number, ".dat"))) {
        readSlideDescriptor(dataPath, number, DelayReading::Normal, *this);
    } else {
        services_.loaded.slideIndex = 1;
        number = kFirstSlideNumber;
        if (!fileExists(slideFile(number, ".dat"))) {
            stage_.requestClose();
            return;
        }
        readSlideDescriptor(dataPath, number, DelayReading::SpeedLevel, *this);
    }

    // What is on the screen now stays around a smaller next picture.
    picShow_.setBgPicture(picShow_.picture());

    const std::string jpeg = slideFile(number, ".jpg");
    if (fileExists(jpeg)) {
        convertJpegToBitmap(jpeg);
        readAhead.clear();  // the bitmap is new
    }

    std::string bitmap = slideFile(number, ".bmp");
    if (!fileExists(bitmap)) {
        // The slide's own timing, style and music come with slide 1's picture.
        services_.loaded.slideIndex = 1;
        bitmap = slideFile(kFirstSlideNumber, ".bmp");
        if (!fileExists(bitmap)) {
            stage_.requestClose();
            return;
        }
    }
    // Set only once it is whole, so a failure leaves the resting image as it was.
    if (bitmap != readAhead) loadPicture(bitmap, nextPicture_);
    picShow_.exchangePicture(nextPicture_);

    picShow_.startTransition();
    ++services_.loaded.slideIndex;
}

std::string SlideSequencer::slideFile(const std::string& number, const char* extension) const {
    return dataFile(services_.loaded.dataPath, slideFileName(number, extension));
}

bool SlideSequencer::needsFitting(const Frame& picture) {
    const int width = stage_.showWidth(), height = stage_.showHeight();
    if (!services_.settings.fitToWindow || width <= 0 || height <= 0) return false;
    return picture.width() != width || picture.height() != height;
}

void SlideSequencer::loadPicture(const std::string& path, Frame& picture) {
    readBmpFile(path, picture);
    if (!needsFitting(picture)) return;
    const int width = stage_.showWidth(), height = stage_.showHeight();
    // Only the first pass over a picture of another size reads it a second time.
    Bitmap fitted(width, height);
    resampleBSpline(readBmpFile(path).view(), fitted.view(), fittingHelper());
    // The file is a cache of screen-ready pictures: the next pass reads it as is.
    writeBmpFile(path, fitted);
    widenInto(fitted, picture);
}

void SlideSequencer::prepareForWindow() {
    const int width = stage_.showWidth(), height = stage_.showHeight();
    if (width <= 0 || height <= 0 || !nextPicture_.empty()) return;
    nextPicture_.reshape(width, height);
    readAhead_ = readFirstPictureAhead();
}

std::string SlideSequencer::readFirstPictureAhead() {
    // The file showNextSlide will come to first, found the way it finds it.
    std::string number = slideNumberText(services_.loaded.slideIndex);
    if (!fileExists(slideFile(number, ".dat"))) number = kFirstSlideNumber;
    std::string bitmap = slideFile(number, ".bmp");
    if (!fileExists(bitmap)) bitmap = slideFile(kFirstSlideNumber, ".bmp");
    try {
        readBmpFile(bitmap, nextPicture_);
    } catch (const std::exception&) {
        return {};  // showNextSlide reads it again and reports what is wrong
    }
    return needsFitting(nextPicture_) ? std::string() : bitmap;
}

HelperThread* SlideSequencer::fittingHelper() {
    try {
        resampleHelper_.start();
    } catch (const std::system_error&) {
        return nullptr;  // no second thread to be had: the pictures are fitted on this one
    }
    return &resampleHelper_;
}

void SlideSequencer::onSlideTimer() {
    services_.transitionTimer.setEnabled(false);
    showNextSlide();
}

void SlideSequencer::onTransitionDone() { services_.transitionTimer.setEnabled(true); }

void SlideSequencer::setDisplayInterval(unsigned milliseconds) { services_.transitionTimer.setInterval(milliseconds); }

void SlideSequencer::setTransitionStyle(int style) { picShow_.setStyle(style); }

void SlideSequencer::setTransitionDelay(std::uint16_t milliseconds) { picShow_.setDelay(milliseconds); }

void SlideSequencer::startSlideMusic(const std::string& name, const std::string& loopLine) {
    if (music_) music_->startSlideMusic(name, loopLine);
}

int SlideSequencer::randomStyle() { return 1 + stage_.randomBelow(kHighestRandomStyle); }

}  // namespace ssaver
