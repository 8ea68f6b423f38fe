#pragma once
// What the studio's slide list adds to its rows: each slide's small picture,
// made on the thumbnail worker and put in as it comes, and reordering by
// dragging the selected rows with the mouse. The window still fills the rows;
// after each filling it tells this list which slides they show.
//
// A picture made for a document since replaced, for a slide no row shows
// any more, or at a DPI since left, is dropped when it arrives; one made
// already is kept for the document's life at its DPI, so an undo that brings
// a slide back shows it at once.
#include "studio/slide.h"
#include "studio_win32/thumbnail_job.h"
#include "win32/report_list.h"
#include "win32/unique_handle.h"

#include <commctrl.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ssaver::win32 {

class SlideList {
public:
    // The picture box at 96 DPI; the rows are as high as it.
    static constexpr int kThumbnailWidth = 64;
    static constexpr int kThumbnailHeight = 48;

    // `window` receives the worker's messages and hands them to takeMade.
    SlideList(ReportList& list, HWND window, int dpi);
    ~SlideList();
    SlideList(const SlideList&) = delete;
    SlideList& operator=(const SlideList&) = delete;

    // Another document is shown from now on: what was made or asked for the
    // one before is forgotten.
    void newDocument();
    // The rows were filled from `slides`, one row each, in order.
    void showSlides(const std::vector<Slide>& slides);
    // A save made the slides refer to other files of the same pictures:
    // after[i] is before[i] saved.
    void picturesMoved(const std::vector<Slide>& before, const std::vector<Slide>& after);
    // On ThumbnailJob::kMadeMessage.
    void takeMade();
    // Pictures made already, by a scan, fitted into `box`: put in, and not
    // asked of the worker, when that is the box of now.
    void takeThumbnails(const std::map<std::string, Bitmap>& thumbnails, PictureSize box);
    PictureSize thumbnailBox() const { return box_; }
    // The window is at `dpi` now: the pictures are made anew at its box, the
    // rows blank until they come, and the rows as high as the new box.
    void dpiChanged(int dpi);

    // The rows selected when the drag began were dropped before row `before`
    // (the row count: after the last).
    std::function<void(const std::vector<int>& rows, int before)> onDrop;

private:
    static LRESULT CALLBACK subclassProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR self);
    LRESULT listMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void beginDrag(int row);
    void endDrag(bool drop, POINT at);
    int dropPlace(POINT at) const;
    void markDropPlace(int place);
    int addThumbnail(const Bitmap& thumbnail);
    // Each thumbnail's image, in order (0, the blank, where the system refused).
    std::vector<int> addThumbnails(const std::vector<const Bitmap*>& thumbnails);
    int addThumbnailCell(const Bitmap& cell);
    // `cells` drawn side by side by draw(cell, first byte, stride) into one
    // bitmap, added at once: the first one's image, or 0.
    template <typename Draw>
    int addCells(const std::vector<const Bitmap*>& cells, Draw draw);
    // A new image list at box_, with the blank and the cross, in the list's.
    void makeImages();
    void showRowImages();  // and asks for those not made

    static void destroyImageList(HIMAGELIST list) { ImageList_Destroy(list); }
    using UniqueImageList = UniqueHandle<HIMAGELIST, destroyImageList>;

    ReportList& list_;
    PictureSize box_;
    UniqueImageList images_;
    int unreadableImage_ = 0;
    std::unique_ptr<ThumbnailJob> job_;
    int document_ = 0;
    std::vector<std::string> rows_;          // each row's picture
    std::map<std::string, int> made_;        // picture -> image in the list
    std::set<std::string> asked_;            // on the worker
    std::map<std::string, std::string> moved_;  // asked under the old name -> the name a save gave it
    bool dragging_ = false;
    std::vector<int> dragged_;
};

}  // namespace ssaver::win32
