#include "show/slide_sequencer.h"

#include "base/error.h"
#include "base/file.h"

#include <utility>

#include "data/data_folder.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"
#include "imaging/resample.h"
#include "transition/effect_table.h"
#include "transition/pic_show.h"

namespace ssaver {

SlideSequencer::SlideSequencer(SlideStage& stage, PicShow& picShow, ShowServices& services)
    : stage_(stage), picShow_(picShow), services_(services), playsFromMemory_(services.options.neverWrites) {}

void SlideSequencer::showNextSlide() {
    services_.loopTimer.setEnabled(false);
    const std::string& dataPath = services_.loaded.dataPath;
    std::string number = slideNumberText(services_.loaded.slideIndex);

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

    // A JPEG is converted over the bitmap beside it, so it is the picture.
    std::optional<PictureOrder> order = pictureOf(number);
    if (!order) {
        // The slide's own timing, style and music come with slide 1's picture.
        services_.loaded.slideIndex = 1;
        order = firstSlidePicture();
        if (!order) {
            stage_.requestClose();
            return;
        }
    }
    // Set only once it is whole, so a failure leaves the resting image as it was.
    PreparedPicture picture = takePicture(*order);
    keepInFolder(*order, picture);
    nextPicture_ = std::move(picture.screen);
    picShow_.exchangePicture(nextPicture_);

    picShow_.startTransition();
    ++services_.loaded.slideIndex;
}

std::string SlideSequencer::slideFile(const std::string& number, const char* extension) const {
    return dataFile(services_.loaded.dataPath, slideFileName(number, extension));
}

std::optional<PictureOrder> SlideSequencer::pictureOf(const std::string& number) const {
    if (std::string jpeg = slideFile(number, ".jpg"); fileExists(jpeg)) return orderOf(jpeg, true);
    if (std::string bitmap = slideFile(number, ".bmp"); fileExists(bitmap)) return orderOf(bitmap, false);
    return std::nullopt;
}

std::optional<PictureOrder> SlideSequencer::firstSlidePicture() const {
    // Where nothing can be written the JPEG is never converted: it stays the picture.
    if (std::string jpeg = slideFile(kFirstSlideNumber, ".jpg"); playsFromMemory_ && fileExists(jpeg))
        return orderOf(jpeg, true);
    if (std::string bitmap = slideFile(kFirstSlideNumber, ".bmp"); fileExists(bitmap)) return orderOf(bitmap, false);
    return std::nullopt;
}

PictureOrder SlideSequencer::orderOf(const std::string& path, bool jpeg) const {
    PictureOrder order;
    order.path = path;
    order.jpeg = jpeg;
    const int width = stage_.showWidth(), height = stage_.showHeight();
    if (services_.settings.fitToWindow && width > 0 && height > 0) {
        order.fitWidth = width;
        order.fitHeight = height;
    }
    order.forWriting = !playsFromMemory_;
    return order;
}

PreparedPicture SlideSequencer::takePicture(const PictureOrder& order) {
    PreparedPicture picture = worker_.take(order);
    if (picture.sourceBytes.empty() || playsFromMemory_) return picture;  // nothing of it is written
    // Made while the slide before rested: a file replaced since then is made again,
    // so what is written over it comes from what it holds now.
    bool unchanged = false;
    try {
        unchanged = readWholeFile(order.path) == picture.sourceBytes;
    } catch (const AppError&) {
    }
    if (unchanged) return picture;
    worker_.prepare(order, std::move(picture.screen));
    return worker_.take(order);
}

void SlideSequencer::keepInFolder(const PictureOrder& order, PreparedPicture& picture) {
    if (!order.forWriting || playsFromMemory_) return;
    const std::string bitmap = order.jpeg ? bitmapPathFor(order.path) : order.path;
    try {
        if (order.jpeg) {
            files_->writeBitmap(bitmap, picture.decoded);
            // A JPEG that cannot be deleted is converted again next time; the slide still shows.
            files_->removeJpeg(order.path);
        }
        // The file is a cache of screen-ready pictures: the next pass reads it as is.
        if (picture.wasFitted) files_->writeBitmap(bitmap, picture.fitted);
    } catch (const AppError&) {
        // A folder that refuses a picture refuses the rest as well: no more tries.
        playsFromMemory_ = true;
    }
}

void SlideSequencer::prepareNext() {
    // The file the next showNextSlide will come to, found the way it finds it.
    std::string number = slideNumberText(services_.loaded.slideIndex);
    if (!fileExists(slideFile(number, ".dat"))) number = kFirstSlideNumber;
    std::optional<PictureOrder> order = pictureOf(number);
    if (!order) order = firstSlidePicture();
    if (order) worker_.prepare(*order, std::move(nextPicture_));
}

void SlideSequencer::prepareForWindow() {
    if (stage_.showWidth() <= 0 || stage_.showHeight() <= 0) return;
    prepareNext();
}

void SlideSequencer::onSlideTimer() {
    services_.transitionTimer.setEnabled(false);
    showNextSlide();
}

void SlideSequencer::onTransitionDone() {
    services_.transitionTimer.setEnabled(true);
    // Made while the slide rests, not while its transition still draws.
    prepareNext();
}

void SlideSequencer::setDisplayInterval(unsigned milliseconds) { services_.transitionTimer.setInterval(milliseconds); }

void SlideSequencer::setTransitionStyle(int style) { picShow_.setStyle(style); }

void SlideSequencer::setTransitionDelay(std::uint16_t milliseconds) { picShow_.setDelay(milliseconds); }

void SlideSequencer::startSlideMusic(const std::string& name, const std::string& loopLine) {
    if (music_) music_->startSlideMusic(name, loopLine);
}

int SlideSequencer::randomStyle() { return 1 + stage_.randomBelow(kHighestRandomStyle); }

}  // namespace ssaver
