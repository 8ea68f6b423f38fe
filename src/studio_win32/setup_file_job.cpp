/*
 * Runs makeSetupProgram on a worker thread and tells the window by posted messages: step 1 just
 * before makensis runs, step 2 when everything is made, then the finish. Success or failure
 * travels in one string, stored under the mutex before the finish is posted.
 */
#include "studio_win32/setup_file_job.h"

#include "makensis.h"

#include <exception>
#include <utility>

namespace ssaver::win32 {

SetupFileJob::SetupFileJob(HWND window, SetupProgramOptions options) : window_(window), options_(std::move(options)) {
    worker_ = std::thread([this] { run(); });
}

SetupFileJob::~SetupFileJob() {
    if (worker_.joinable()) worker_.join();
}

void SetupFileJob::run() {
    std::string error;
    try {
        makeSetupProgram(options_, [this](const std::string& script) {
            PostMessageW(window_, kProgressMessage, 1, 0);
            std::string messages;
            runMakensis(script, &messages);
        });
        PostMessageW(window_, kProgressMessage, kSteps, 0);
    } catch (const std::exception& e) {
        error = e.what();
        // An empty error_ means success, so an exception without text is given words here.
        if (error.empty()) error = "The setup file could not be made";
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        error_ = std::move(error);
    }
    PostMessageW(window_, kFinishedMessage, 0, 0);
}

std::string SetupFileJob::takeError() {
    if (worker_.joinable()) worker_.join();
    const std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

}  // namespace ssaver::win32
