#pragma once
// The preview pane's two pictures, the slide before and the selected slide,
// fitted to the pane, made on a worker thread of the pane's own: a photo of
// twelve megapixels takes longer to decode than the window may keep anyone
// waiting, and every selection asks for a pair. Only the latest request
// counts: one asked for while another is made replaces it, and the pane is
// told by a posted message when the pair it asked for last is ready.
#include "imaging/bitmap.h"

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ssaver::win32 {

class PreviewPictureJob {
public:
    // Posted to the pane when the pair of the latest request waits to be taken.
    static constexpr UINT kMadeMessage = WM_APP + 0x7B;

    struct Pair {
        int request = 0;
        Bitmap before, selected;  // empty: none, or a picture that could not be read
    };

    explicit PreviewPictureJob(HWND pane);
    // Stops the worker after the picture in hand and waits for it.
    ~PreviewPictureJob();
    PreviewPictureJob(const PreviewPictureJob&) = delete;
    PreviewPictureJob& operator=(const PreviewPictureJob&) = delete;

    // Pictures by path ("" for none), fitted inside width x height; gives the
    // request's number, which the pair made for it carries.
    int request(const std::string& before, const std::string& selected, int width, int height);
    // The pair of the latest request, once made; nothing before then.
    std::optional<Pair> takeMade();

private:
    struct Request {
        int number = 0;
        std::string before, selected;
        int width = 0, height = 0;
    };
    void run();

    HWND pane_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> waiting_;
    std::optional<Pair> made_;
    int latest_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace ssaver::win32
