#pragma once
// The slide list's small pictures, made one after another on a worker thread
// of the studio's own that lives as long as the list, so a folder of photos
// never holds the window. The window asks for pictures by path, tagged with
// the document they are for and made at the box (the DPI's) of their asking;
// each one made waits in a queue, and the window is told by a posted message
// when the queue has something, takes what is there and keeps only what is
// still wanted.
#include "authoring/slide_picture.h"
#include "imaging/bitmap.h"

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ssaver::win32 {

class ThumbnailJob {
public:
    // Posted to the window when made pictures wait to be taken; once until
    // they are.
    static constexpr UINT kMadeMessage = WM_APP + 0x7A;

    struct Made {
        int document = 0;
        std::string picture;
        Bitmap thumbnail;  // empty: the picture could not be made
        PictureSize box;   // what it was fitted into: the box when it was asked for
    };

    ThumbnailJob(HWND window, PictureSize box);
    // Stops the worker after the picture in hand and waits for it.
    ~ThumbnailJob();
    ThumbnailJob(const ThumbnailJob&) = delete;
    ThumbnailJob& operator=(const ThumbnailJob&) = delete;

    // Queued after those asked for before, to be fitted into the box of now.
    void request(int document, const std::string& picture);
    // The box of the requests from now on (a new DPI); a picture asked for
    // before still comes at its old box.
    void setBox(PictureSize box);
    // Forgets every request not yet started; a picture in hand still comes.
    void dropRequests();
    std::vector<Made> takeMade();

private:
    void run();

    HWND window_;
    PictureSize box_;  // under mutex_
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Made> requests_;  // thumbnails empty
    std::vector<Made> made_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace ssaver::win32
