/*
 * Reads a show's folder and then checks it, both on one worker thread, and posts to the window
 * after each stage. Results cross threads in members under the mutex, stored before the message
 * that announces them. When the reading itself fails, kReadMessage is not posted and the exception
 * comes out of takeFindings.
 */
#include "studio_win32/show_open_job.h"

#include "studio/show_folder_reading.h"

#include <utility>

namespace ssaver::win32 {

namespace {

constexpr DWORD kProgressIntervalMs = 50;

}  // namespace

ShowOpenJob::ShowOpenJob(HWND window, std::string folder) : window_(window), folder_(std::move(folder)) {
    worker_ = std::thread([this] { run(); });
}

ShowOpenJob::~ShowOpenJob() {
    // Set before the join, so that a check still polling it can end early.
    cancelled_ = true;
    if (worker_.joinable()) worker_.join();
}

void ShowOpenJob::run() {
    std::optional<std::vector<FolderFinding>> findings;
    std::exception_ptr error;
    try {
        ShowDocument read = readOpenedShowFolder(folder_);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // A copy, because the check below goes on using `read` while the window may move read_
            // away.
            read_ = read;
        }
        PostMessageW(window_, kReadMessage, 0, 0);
        // Behind the window and its small pictures, which are what a person sees.
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
        // A few times a second, as the scan posts: a queue never dry keeps
        // Wine from reading the mouse and keys.
        DWORD lastPost = GetTickCount() - kProgressIntervalMs;
        findings = checkOpenedShowFolder(
            read,
            [this, &lastPost](int done, int total) {
                // The unsigned difference stays right when the tick count wraps. A call 20 ms
                // after a post is dropped, even the last one.
                if (GetTickCount() - lastPost < kProgressIntervalMs) return;
                lastPost = GetTickCount();
                PostMessageW(window_, kProgressMessage, static_cast<WPARAM>(done), static_cast<LPARAM>(total));
            },
            [this] { return cancelled_.load(); });
    } catch (...) {
        error = std::current_exception();
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        findings_ = std::move(findings);
        error_ = error;
    }
    PostMessageW(window_, kFinishedMessage, 0, 0);
}

ShowDocument ShowOpenJob::takeRead() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::move(*read_);
}

std::optional<std::vector<FolderFinding>> ShowOpenJob::takeFindings() {
    if (worker_.joinable()) worker_.join();
    const std::lock_guard<std::mutex> lock(mutex_);
    if (error_) std::rethrow_exception(error_);
    return std::move(findings_);
}

}  // namespace ssaver::win32
