#pragma once
// A new show's pictures found in a picture folder as the maker takes one:
// its sub-folders walked, HEIC photos among them, every other file passed
// over by kind, each picture decoded as the show would so that one that
// cannot be read is named and left out, then put in name or capture order.
// A JPEG photo is decoded at an eighth, which meets every fault the full
// decode meets (authoring/slide_picture.h), and a save of the pictures found
// does not decode them again while their files hold the same bytes. Slow for a
// folder of photos all the same: the window runs it on a worker thread, told
// before each picture and asked between pictures whether to stop.
#include "authoring/picture_folder.h"
#include "authoring/show_maker.h"
#include "authoring/slide_picture.h"
#include "imaging/bitmap.h"
#include "studio/show_document.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ssaver {

struct PictureScanOptions {
    bool topOnly = false;
    SlideOrder order = SlideOrder::Taken;
    std::string excludedFolder;  // a data folder inside the picture folder
    PictureSize thumbnailBox{0, 0};  // 0 x 0: no small pictures made
};

struct PictureFolderScan {
    std::vector<FolderPicture> pictures;  // readable, in the order asked for
    std::vector<SkippedFile> skipped;
    std::vector<UnreadablePicture> unreadable;
    bool cancelled = false;  // stopped before every picture was looked at; the lists hold what was
    CheckedPictures checked;  // the readable pictures' bytes as they were decoded
    // Of each JPEG photo whose eighth, which its check decoded, is at least
    // twice the options' thumbnailBox, fitted into it (studio/slide_thumbnail.h).
    std::map<std::string, Bitmap> thumbnails;
    PictureSize thumbnailBox{0, 0};  // the options' box, which `thumbnails` were fitted into
};

// Raises AppError when the folder is missing or cannot be read. `progress`
// (done, total, picture) comes before each picture on the calling thread;
// `cancelled` is asked before each and stops the scan when it says true.
PictureFolderScan scanPictureFolder(const std::string& folder, const PictureScanOptions& options,
                                    const PictureProgress& progress = {},
                                    const std::function<bool()>& cancelled = {});

// A new show of the scan's pictures, each slide with `values`.
ShowDocument newShowFrom(const PictureFolderScan& scan, const SlideValues& values = {});

}  // namespace ssaver
