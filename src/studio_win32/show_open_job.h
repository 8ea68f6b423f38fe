#pragma once
// An open of a data folder on a worker thread of its own, so the window it
// reports to keeps answering: the readers' document first, which the window
// lists at once so that its small pictures start, then the data-folder
// check, which decodes every slide's picture, with its progress, and its
// findings at the end. The window takes each part on its own thread when its
// message arrives.
#include "studio/show_document.h"

#include <windows.h>

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ssaver::win32 {

class ShowOpenJob {
public:
    // Posted to the window: the document read; progress with wParam done and
    // lParam total; the end once the worker has nothing more to post.
    static constexpr UINT kReadMessage = WM_APP + 0x65;
    static constexpr UINT kProgressMessage = WM_APP + 0x66;
    static constexpr UINT kFinishedMessage = WM_APP + 0x67;

    ShowOpenJob(HWND window, std::string folder);
    // Asks the worker to stop and waits for it.
    ~ShowOpenJob();
    ShowOpenJob(const ShowOpenJob&) = delete;
    ShowOpenJob& operator=(const ShowOpenJob&) = delete;

    const std::string& folder() const { return folder_; }
    void cancel() { cancelled_ = true; }

    // After kReadMessage: the document as the readers gave it, its findings
    // those of the reading alone.
    ShowDocument takeRead();
    // After kFinishedMessage: every finding, nothing when cancelled, or the
    // open's error raised again.
    std::optional<std::vector<FolderFinding>> takeFindings();

private:
    void run();

    HWND window_;
    std::string folder_;
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::optional<ShowDocument> read_;
    std::optional<std::vector<FolderFinding>> findings_;
    std::exception_ptr error_;
    std::thread worker_;
};

}  // namespace ssaver::win32
