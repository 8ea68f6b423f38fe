/*
 * One worker thread takes requests from the front of a queue, makes each thumbnail and appends it
 * to the finished ones, which the window collects in one go. mutex_ guards both lists, the box and
 * the stop flag, but is not held while a picture is made, so the window's calls don't wait for a
 * decode.
 */
#include "studio_win32/thumbnail_job.h"

#include "studio/slide_thumbnail.h"

#include <exception>
#include <utility>

namespace ssaver::win32 {

ThumbnailJob::ThumbnailJob(HWND window, PictureSize box) : window_(window), box_(box) {
    // Started in the constructor's body, when every member the worker uses is initialised.
    worker_ = std::thread([this] { run(); });
}

ThumbnailJob::~ThumbnailJob() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, so the worker can't miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
        requests_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void ThumbnailJob::request(int document, const std::string& picture) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back({document, picture, {}, box_});
    }
    wake_.notify_one();
}

void ThumbnailJob::setBox(PictureSize box) {
    const std::lock_guard<std::mutex> lock(mutex_);
    box_ = box;
}

void ThumbnailJob::dropRequests() {
    const std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

std::vector<ThumbnailJob::Made> ThumbnailJob::takeMade() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(made_, {});
}

void ThumbnailJob::run() {
    // Behind the window's own thread, which must answer at once.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    for (;;) {
        Made job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
            if (stopping_) return;
            job = std::move(requests_.front());
            requests_.pop_front();
        }
        try {
            job.thumbnail = slideThumbnailOf(job.picture, job.box);
        } catch (const std::exception&) {
            // Shown without a picture; the save names what is wrong with it.
            job.thumbnail = Bitmap();
        }
        bool first = false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // Tested again because the destructor may have begun during the decode; the picture is
            // then dropped and no message posted.
            if (stopping_) return;
            first = made_.empty();
            made_.push_back(std::move(job));
        }
        // Three pictures finished before the window takes them cause one message, so takeMade has
        // to hand over the whole list.
        if (first) PostMessageW(window_, kMadeMessage, 0, 0);
    }
}

}  // namespace ssaver::win32
