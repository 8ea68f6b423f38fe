#include "show/slide_picture_worker.h"

#include "base/file.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"
#include "imaging/resample.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace ssaver {

namespace {

bool needsFitting(const PictureOrder& order, int width, int height) {
    if (order.fitWidth <= 0 || order.fitHeight <= 0) return false;
    return width != order.fitWidth || height != order.fitHeight;
}

// A JPEG's rows as they are decoded: straight into the frame when the picture
// is shown at its own size, so no 24-bit copy of it is ever held; into a
// 24-bit picture when it is to be fitted first.
class JpegIntoFrame : public JpegRowReceiver {
public:
    JpegIntoFrame(const PictureOrder& order, Frame& frame) : order_(order), frame_(frame) {}

    void start(int width, int height) override {
        if (needsFitting(order_, width, height))
            whole_ = Bitmap(width, height);
        else
            frame_.reshape(width, height);
    }
    void takeRows(const std::uint8_t* const* rows, int count) noexcept override {
        for (int i = 0; i < count; ++i, ++next_) {
            if (whole_.empty())
                widenPixels(rows[i], frame_.row(next_), frame_.width());
            else
                std::copy(rows[i], rows[i] + 3 * whole_.width(), whole_.row(next_));
        }
    }
    // The picture to fit; empty when the rows went to the frame.
    Bitmap& whole() { return whole_; }

private:
    const PictureOrder& order_;
    Frame& frame_;
    Bitmap whole_;
    int next_ = 0;
};

}  // namespace

PreparedPicture makeSlidePicture(const PictureOrder& order, Frame memory, HelperThread* helper) {
    PreparedPicture out;
    out.screen = std::move(memory);
    Bitmap read;                     // a bitmap file's picture at 24 bits, when it is to be fitted
    Bitmap* toFit = nullptr;
    if (order.jpeg && order.forWriting) {
        // Its conversion is written as it came from the decoder.
        out.sourceBytes = readWholeFile(order.path);
        out.decoded = decodeJpeg(out.sourceBytes);
        if (needsFitting(order, out.decoded.width(), out.decoded.height()))
            toFit = &out.decoded;
        else
            widenInto(out.decoded, out.screen);
    } else if (order.jpeg) {
        JpegIntoFrame into(order, out.screen);
        decodeJpegRows(readWholeFile(order.path), {}, into);
        read = std::move(into.whole());
        if (!read.empty()) toFit = &read;
    } else {
        readBmpFile(order.path, out.screen);
        // Only a picture of another size is read a second time, at 24 bits.
        if (needsFitting(order, out.screen.width(), out.screen.height())) {
            if (order.forWriting) {
                out.sourceBytes = readWholeFile(order.path);
                read = decodeBmp(out.sourceBytes);
            } else {
                read = readBmpFile(order.path);
            }
            toFit = &read;
        }
    }
    if (!toFit) return out;
    Bitmap fitted(order.fitWidth, order.fitHeight);
    resampleBSpline(toFit->view(), fitted.view(), helper);
    widenInto(fitted, out.screen);
    out.wasFitted = true;
    if (order.forWriting) out.fitted = std::move(fitted);
    return out;
}

SlidePictureWorker::~SlidePictureWorker() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool SlidePictureWorker::startThread() {
    if (thread_.joinable()) return true;
    if (threadless_) return false;
    try {
        thread_ = std::thread(&SlidePictureWorker::loop, this);
    } catch (const std::system_error&) {
        threadless_ = true;  // the pictures are made on the calling thread
        return false;
    }
    return true;
}

HelperThread* SlidePictureWorker::fittingHelper() {
    try {
        fittingHelper_.start();
    } catch (const std::system_error&) {
        return nullptr;  // no second thread: a fitting runs on this one alone
    }
    return &fittingHelper_;
}

void SlidePictureWorker::prepare(const PictureOrder& order, Frame memory) {
    const bool threaded = startThread();
    std::unique_lock lock(mutex_);
    // An order being made is finished first; its memory is not needed, this one brings its own.
    made_.wait(lock, [&] { return !making_; });
    order_ = order;
    memory_ = std::move(memory);
    picture_.reset();
    failure_ = nullptr;
    lock.unlock();
    if (threaded) wake_.notify_all();
}

PreparedPicture SlidePictureWorker::take(const PictureOrder& order, bool prepared) {
    const bool threaded = startThread();
    std::unique_lock lock(mutex_);
    if (order_ != order || !prepared) {
        // What was prepared is for another picture: its memory takes this one.
        made_.wait(lock, [&] { return !making_; });
        Frame memory = picture_ ? std::move(picture_->screen) : std::move(memory_);
        order_ = order;
        memory_ = std::move(memory);
        picture_.reset();
        failure_ = nullptr;
        if (threaded) wake_.notify_all();
    }
    if (!threaded && !picture_ && !failure_) {
        try {
            picture_ = makeSlidePicture(order, std::move(memory_), nullptr);
        } catch (...) {
            failure_ = std::current_exception();
        }
    }
    waitForPicture(lock);
    order_.reset();
    std::optional<PreparedPicture> picture = std::exchange(picture_, std::nullopt);
    if (std::exception_ptr failure = std::exchange(failure_, nullptr)) std::rethrow_exception(failure);
    return std::move(*picture);
}

void SlidePictureWorker::waitUntilMade() {
    std::unique_lock lock(mutex_);
    if (threadless_ || !order_) return;
    waitForPicture(lock);
}

void SlidePictureWorker::waitForPicture(std::unique_lock<std::mutex>& lock) {
    made_.wait(lock, [&] { return picture_.has_value() || failure_ != nullptr; });
}

void SlidePictureWorker::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || (order_ && !picture_ && !failure_); });
        if (stop_) return;
        const PictureOrder order = *order_;
        Frame memory = std::move(memory_);
        making_ = true;
        lock.unlock();
        std::optional<PreparedPicture> picture;
        std::exception_ptr failure;
        try {
            picture = makeSlidePicture(order, std::move(memory), fittingHelper());
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        making_ = false;
        picture_ = std::move(picture);
        failure_ = failure;
        made_.notify_all();
    }
}

}  // namespace ssaver
