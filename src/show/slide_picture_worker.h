#pragma once
// The show's own thread that makes the next slide's picture while the current
// one rests: the GUI thread names the file (every decision about which file a
// slide shows stays there), this thread reads or decodes it and fits it to the
// window, and the GUI thread takes the finished picture at the slide timer's
// tick, waiting only when it is not done yet. Between pictures the thread
// sleeps on a condition variable and costs no processor time.
#include "base/helper_thread.h"
#include "imaging/bitmap.h"
#include "imaging/frame.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ssaver {

// The picture the GUI thread asks for.
struct PictureOrder {
    std::string path;
    bool jpeg = false;  // a JPEG file, decoded; else a bitmap file
    // The window's size when the show fits pictures to the window; 0 x 0: the
    // picture is shown at its own size.
    int fitWidth = 0;
    int fitHeight = 0;
    // The folder takes the show's writes: keep the 24-bit pictures the show
    // writes there (a JPEG's conversion, a fitted picture).
    bool forWriting = false;

    bool operator==(const PictureOrder& other) const = default;
};

struct PreparedPicture {
    Frame screen;    // what the transition brings in
    Bitmap decoded;  // a JPEG's picture at its own size, kept for writing
    Bitmap fitted;   // the picture fitted to the window, kept for writing
    bool wasFitted = false;
    // The file's bytes as they were made into the picture, kept when the
    // picture is for writing: what replaces a file must be made from that
    // file as it is when it is replaced.
    std::string sourceBytes;
};

// Makes the picture of `order` in `memory` (reused when large enough), with
// the errors reading, decoding and fitting raise. `helper` takes half of a
// fitting when not null.
PreparedPicture makeSlidePicture(const PictureOrder& order, Frame memory, HelperThread* helper);

class SlidePictureWorker {
public:
    SlidePictureWorker() = default;
    // Stops the thread: a picture in the making is finished and dropped.
    ~SlidePictureWorker();
    SlidePictureWorker(const SlidePictureWorker&) = delete;
    SlidePictureWorker& operator=(const SlidePictureWorker&) = delete;

    // Starts making `order`'s picture in `memory`, in place of any picture
    // made or ordered before and not taken. The thread is started on first use.
    void prepare(const PictureOrder& order, Frame memory);

    // The picture of `order`: the one prepared when it was for this order and
    // `prepared` is allowed, else made now (a prepared one is dropped, its
    // memory reused). Waits for it; raises what making it raised.
    PreparedPicture take(const PictureOrder& order, bool prepared = true);

    // Returns once the picture ordered is made (or has failed), its files
    // closed; at once when none is ordered.
    void waitUntilMade();

private:
    void loop();
    // Starts the thread if it is not running; false when the system has none to give.
    bool startThread();
    // Waits (mutex held) until the order in hand is made.
    void waitForPicture(std::unique_lock<std::mutex>& lock);
    HelperThread* fittingHelper();

    std::mutex mutex_;
    std::condition_variable wake_;  // a new order, or stop
    std::condition_variable made_;  // the order in hand is made
    std::optional<PictureOrder> order_;
    Frame memory_;                  // where the ordered picture goes
    bool making_ = false;           // the thread works on order_
    std::optional<PreparedPicture> picture_;
    std::exception_ptr failure_;    // what making order_ raised
    bool stop_ = false;
    bool threadless_ = false;       // no thread could be had: pictures are made in take
    HelperThread fittingHelper_;    // used by the worker thread only
    std::thread thread_;
};

}  // namespace ssaver
