#include "studio_win32/preview_picture_job.h"

#include "authoring/slide_picture.h"
#include "studio/slide_thumbnail.h"

#include <exception>
#include <utility>

namespace ssaver::win32 {

namespace {

// The slide's picture as the show will show it, fitted inside the pane as
// the show fits a picture inside the screen; empty when it cannot be read. A
// photo decodes straight to near the pane's size and is rescaled strip by
// strip (slide_thumbnail.h), so it is never held whole beside a save.
Bitmap fittedPicture(const std::string& path, int width, int height) {
    try {
        if (path.empty() || pictureKindOf(path) == PictureKind::Other || width <= 0 || height <= 0) return Bitmap();
        return slideThumbnailOf(path, PictureSize{width, height});
    } catch (const std::exception&) {
        return Bitmap();
    }
}

}  // namespace

PreviewPictureJob::PreviewPictureJob(HWND pane) : pane_(pane) { worker_ = std::thread([this] { run(); }); }

PreviewPictureJob::~PreviewPictureJob() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

int PreviewPictureJob::request(const std::string& before, const std::string& selected, int width, int height) {
    int number = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        number = ++latest_;
        waiting_ = Request{number, before, selected, width, height};
        made_.reset();
    }
    wake_.notify_one();
    return number;
}

std::optional<PreviewPictureJob::Pair> PreviewPictureJob::takeMade() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!made_ || made_->request != latest_) return std::nullopt;
    return std::exchange(made_, std::nullopt);
}

void PreviewPictureJob::run() {
    for (;;) {
        Request job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || waiting_.has_value(); });
            if (stopping_) return;
            job = std::move(*waiting_);
            waiting_.reset();
        }
        Pair pair{job.number, fittedPicture(job.before, job.width, job.height), Bitmap()};
        {
            // A newer request makes the rest of this one pointless.
            const std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            if (waiting_) continue;
        }
        pair.selected = fittedPicture(job.selected, job.width, job.height);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            if (waiting_ || job.number != latest_) continue;
            made_ = std::move(pair);
        }
        PostMessageW(pane_, kMadeMessage, 0, 0);
    }
}

}  // namespace ssaver::win32
