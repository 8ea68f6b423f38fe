#pragma once
// Where the show keeps its screen-ready pictures: a JPEG's conversion and a
// picture fitted to the window, written into the data folder. A folder may
// refuse them (a read-only installation, a full disk); the show then plays
// from memory.
#include "imaging/bitmap.h"

#include <string>

namespace ssaver {

class SlidePictureFiles {
public:
    virtual ~SlidePictureFiles() = default;
    // Writes `picture` as the bitmap file `path` in place of any file of that
    // name; raises AppError (InOutError included) when it cannot, and the old
    // file then stays as it was.
    virtual void writeBitmap(const std::string& path, const Bitmap& picture) = 0;
    // Deletes a JPEG once it is converted; false when it could not be deleted.
    virtual bool removeJpeg(const std::string& path) = 0;
};

// The data folder's own files, through the imaging layer's bitmap writer.
class DataFolderPictureFiles : public SlidePictureFiles {
public:
    void writeBitmap(const std::string& path, const Bitmap& picture) override;
    bool removeJpeg(const std::string& path) override;
};

}  // namespace ssaver
