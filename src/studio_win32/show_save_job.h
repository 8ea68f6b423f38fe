#pragma once
// A save of the show on a worker thread of its own, so the window it reports
// to keeps answering while the pictures are made into slides. The worker
// posts its progress and its end to that window; the save's result, or its
// error, is taken on the window's thread.
#include "authoring/show_writing.h"

#include <windows.h>

#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace ssaver::win32 {

class ShowSaveJob {
public:
    // Posted to the window: progress with wParam done and lParam total; the
    // end once the worker has nothing more to post.
    static constexpr UINT kProgressMessage = WM_APP + 0x63;
    static constexpr UINT kFinishedMessage = WM_APP + 0x64;

    using Save = std::function<MadeShow(const PictureProgress& progress)>;
    // `save` runs on the worker; what it touches is the worker's until the end.
    ShowSaveJob(HWND window, Save save);
    // Waits for the worker: a save is never left half done.
    ~ShowSaveJob();
    ShowSaveJob(const ShowSaveJob&) = delete;
    ShowSaveJob& operator=(const ShowSaveJob&) = delete;

    // After kFinishedMessage: what was saved, or the save's error raised again.
    MadeShow takeResult();

private:
    HWND window_;
    std::mutex mutex_;
    std::optional<MadeShow> made_;
    std::exception_ptr error_;
    std::thread worker_;
};

}  // namespace ssaver::win32
