/*
 * Hands picture writes and JPEG deletions straight to the file helpers, keeping no state.
 */
#include "show/slide_picture_files.h"

#include "base/file.h"
#include "imaging/bmp_file.h"

namespace ssaver {

void DataFolderPictureFiles::writeBitmap(const std::string& path, const Bitmap& picture) {
    // Nothing is caught here, so the writer's exceptions reach the caller.
    writeBmpFile(path, picture);
}

bool DataFolderPictureFiles::removeJpeg(const std::string& path) { return removeFile(path); }

}  // namespace ssaver
