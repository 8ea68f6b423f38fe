#include "studio/picture_folder_scan.h"

#include "authoring/capture_time.h"
#include "authoring/slide_picture.h"
#include "base/error.h"
#include "base/file.h"
#include "imaging/exif_orientation.h"
#include "studio/slide_thumbnail.h"

namespace ssaver {

PictureFolderScan scanPictureFolder(const std::string& folder, const PictureScanOptions& options,
                                    const PictureProgress& progress, const std::function<bool()>& cancelled) {
    FolderContents contents = readPictureFolder(folder, options.topOnly, options.excludedFolder);
    PictureFolderScan scan;
    scan.skipped = std::move(contents.skipped);
    const int total = static_cast<int>(contents.pictures.size());
    for (int index = 0; index < total; ++index) {
        if (cancelled && cancelled()) {
            scan.cancelled = true;
            break;
        }
        FolderPicture& picture = contents.pictures[static_cast<std::size_t>(index)];
        if (progress) progress(index, total, picture.path);
        // The maker's own check of the slide: what it refuses, the show could
        // not play. The file as it was before it was read: a change after that
        // is seen at the save.
        const std::optional<PictureStamp> stamp = pictureStampOf(picture.path);
        try {
            const std::string bytes = readWholeFile(picture.path);
            const Bitmap decoded = checkSlidePicture(bytes, pictureKindOf(picture.path), PictureOptions{});
            if (!decoded.empty() && options.thumbnailBox.width > 0 && options.thumbnailBox.height > 0) {
                const auto tag = findExifOrientation(bytes);
                if (auto thumbnail = slideThumbnailOfDecoded(decoded, tag ? tag->value : kUpright, options.thumbnailBox))
                    scan.thumbnails[picture.path] = std::move(*thumbnail);
            }
        } catch (const AppError& error) {
            scan.unreadable.push_back({picture.path, error.what()});
            continue;
        }
        if (stamp) scan.checked[picture.path] = *stamp;
        scan.pictures.push_back(std::move(picture));
    }
    if (!scan.cancelled && progress) progress(total, total, "");
    if (options.order == SlideOrder::Taken) orderByCaptureTime(scan.pictures);
    return scan;
}

ShowDocument newShowFrom(const PictureFolderScan& scan, const SlideValues& values) {
    ShowDocument document;
    for (const FolderPicture& picture : scan.pictures) document.slides.push_back({picture.path, values});
    document.checked = scan.checked;
    return document;
}

}  // namespace ssaver
