/*
 * Runs the given save on a worker thread, posting its progress, and keeps either what it made or
 * the exception it threw. That outcome is stored under the mutex before kFinishedMessage goes out,
 * and takeResult joins the worker before reading it.
 */
#include "studio_win32/show_save_job.h"

#include <utility>

namespace ssaver::win32 {

ShowSaveJob::ShowSaveJob(HWND window, Save save) : window_(window) {
    worker_ = std::thread([this, save = std::move(save)] {
        std::optional<MadeShow> made;
        std::exception_ptr error;
        try {
            made = save([this](int done, int total, const std::string&) {
                PostMessageW(window_, kProgressMessage, static_cast<WPARAM>(done), static_cast<LPARAM>(total));
            });
        } catch (...) {
            error = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            made_ = std::move(made);
            error_ = error;
        }
        PostMessageW(window_, kFinishedMessage, 0, 0);
    });
}

ShowSaveJob::~ShowSaveJob() {
    if (worker_.joinable()) worker_.join();
}

MadeShow ShowSaveJob::takeResult() {
    if (worker_.joinable()) worker_.join();
    const std::lock_guard<std::mutex> lock(mutex_);
    if (error_) std::rethrow_exception(error_);
    // Moved out, so the result can be taken once.
    return std::move(*made_);
}

}  // namespace ssaver::win32
