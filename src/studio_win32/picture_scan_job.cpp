#include "studio_win32/picture_scan_job.h"

#include "base/error.h"

#include <exception>
#include <utility>

namespace ssaver::win32 {

namespace {

constexpr DWORD kProgressIntervalMs = 50;

}  // namespace

PictureScanJob::PictureScanJob(HWND window, std::string folder, PictureScanOptions options)
    : window_(window), folder_(std::move(folder)) {
    worker_ = std::thread([this, options = std::move(options)] { run(options); });
}

PictureScanJob::~PictureScanJob() {
    cancelled_ = true;
    if (worker_.joinable()) worker_.join();
}

void PictureScanJob::run(PictureScanOptions options) {
    std::optional<PictureFolderScan> scan;
    std::string error;
    try {
        // A few times a second: posted for every picture of a fast scan, the
        // messages would keep the window's queue from ever running dry, and
        // Wine reads the mouse and keys only once it does.
        DWORD lastPost = GetTickCount() - kProgressIntervalMs;
        scan = scanPictureFolder(
            folder_, options,
            [this, &lastPost](int done, int total, const std::string&) {
                if (done < total && GetTickCount() - lastPost < kProgressIntervalMs) return;
                lastPost = GetTickCount();
                PostMessageA(window_, kProgressMessage, static_cast<WPARAM>(done), static_cast<LPARAM>(total));
            },
            [this] { return cancelled_.load(); });
    } catch (const std::exception& e) {
        error = e.what();
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        scan_ = std::move(scan);
        error_ = std::move(error);
    }
    PostMessageA(window_, kFinishedMessage, 0, 0);
}

PictureFolderScan PictureScanJob::takeResult() {
    if (worker_.joinable()) worker_.join();
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!scan_) throw AppError(error_.empty() ? "The picture folder could not be read" : error_);
    return std::move(*scan_);
}

}  // namespace ssaver::win32
