#pragma once
// scanPictureFolder on a worker thread of its own, so the window it reports
// to keeps answering. The worker posts its progress and its end to that
// window; the window takes the result on its own thread when the end arrives.
#include "studio/picture_folder_scan.h"

#include <windows.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ssaver::win32 {

class PictureScanJob {
public:
    // Posted to the window: progress with wParam done and lParam total; the
    // end once the worker has nothing more to post.
    static constexpr UINT kProgressMessage = WM_APP + 0x61;
    static constexpr UINT kFinishedMessage = WM_APP + 0x62;

    PictureScanJob(HWND window, std::string folder, PictureScanOptions options);
    // Asks the worker to stop and waits for it.
    ~PictureScanJob();
    PictureScanJob(const PictureScanJob&) = delete;
    PictureScanJob& operator=(const PictureScanJob&) = delete;

    const std::string& folder() const { return folder_; }
    void cancel() { cancelled_ = true; }

    // After kFinishedMessage: the scan, or its error raised again as AppError.
    PictureFolderScan takeResult();

private:
    void run(PictureScanOptions options);

    HWND window_;
    std::string folder_;
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::optional<PictureFolderScan> scan_;
    std::string error_;
    std::thread worker_;
};

}  // namespace ssaver::win32
