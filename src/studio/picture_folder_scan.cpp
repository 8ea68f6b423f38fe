#include "studio/picture_folder_scan.h"

#include "authoring/capture_time.h"
#include "authoring/slide_picture.h"
#include "base/error.h"
#include "base/file.h"
#include "imaging/exif_orientation.h"
#include "studio/slide_thumbnail.h"

#include <deque>
#include <future>
#include <optional>

namespace ssaver {

namespace {

// Two at a time, as the maker makes slides: the save after the scan costs
// about the maker's one pass, so the scan must not cost a second.
constexpr std::size_t kPicturesInFlight = 2;

struct CheckedPicture {
    std::string refusal;  // empty: readable
    std::uint64_t digest = 0;
    std::optional<Bitmap> thumbnail;
};

// The maker's own check of the slide: what it refuses, the show could not
// play. The digest of the bytes checked: a change after that is seen at the save.
CheckedPicture checkPicture(const std::string& path, PictureSize thumbnailBox) {
    CheckedPicture checked;
    try {
        const std::string bytes = readWholeFile(path);
        const Bitmap decoded = checkSlidePicture(bytes, pictureKindOf(path), PictureOptions{});
        checked.digest = pictureDigest(bytes);
        if (!decoded.empty() && thumbnailBox.width > 0 && thumbnailBox.height > 0) {
            const auto tag = findExifOrientation(bytes);
            checked.thumbnail = slideThumbnailOfDecoded(decoded, tag ? tag->value : kUpright, thumbnailBox);
        }
    } catch (const AppError& error) {
        checked.refusal = error.what();
    }
    return checked;
}

}  // namespace

PictureFolderScan scanPictureFolder(const std::string& folder, const PictureScanOptions& options,
                                    const PictureProgress& progress, const std::function<bool()>& cancelled) {
    FolderContents contents = readPictureFolder(folder, options.topOnly, options.excludedFolder);
    PictureFolderScan scan;
    scan.thumbnailBox = options.thumbnailBox;
    scan.skipped = std::move(contents.skipped);
    const int total = static_cast<int>(contents.pictures.size());
    // Futures of std::async wait for their work when destroyed: a cancelled
    // scan leaves no thread reading behind.
    std::deque<std::future<CheckedPicture>> inFlight;
    int started = 0;
    for (int index = 0; index < total; ++index) {
        if (cancelled && cancelled()) {
            scan.cancelled = true;
            break;
        }
        while (started < total && inFlight.size() < kPicturesInFlight) {
            const std::string& path = contents.pictures[static_cast<std::size_t>(started++)].path;
            inFlight.push_back(
                std::async(std::launch::async, [&path, &options] { return checkPicture(path, options.thumbnailBox); }));
        }
        FolderPicture& picture = contents.pictures[static_cast<std::size_t>(index)];
        if (progress) progress(index, total, picture.path);
        CheckedPicture checked = inFlight.front().get();
        inFlight.pop_front();
        if (!checked.refusal.empty()) {
            scan.unreadable.push_back({picture.path, checked.refusal});
            continue;
        }
        scan.checked[picture.path] = checked.digest;
        if (checked.thumbnail) scan.thumbnails[picture.path] = std::move(*checked.thumbnail);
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
