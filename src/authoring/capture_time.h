#pragma once
// When a photo was taken, for putting pictures from several cameras in the
// order of the day: the EXIF DateTimeOriginal, made exact by its
// OffsetTimeOriginal where the camera wrote one, otherwise read as this
// computer's local time; a picture without one counts by the time its file
// was last changed.
#include "authoring/picture_folder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ssaver {

// Seconds since 1970-01-01 UTC of the capture time in an EXIF TIFF block
// ("II*\0" or "MM\0*" onwards), or nullopt when it has none or a malformed one.
std::optional<std::int64_t> captureTimeInExif(std::string_view tiff);

// The picture file's capture time, or its modification time when it has none.
// Raises AppError when the file cannot be read at all.
std::int64_t captureTimeOf(const std::string& path);

// Sorts by capture time; pictures taken in the same second keep the order of
// their paths.
void orderByCaptureTime(std::vector<FolderPicture>& pictures);

}  // namespace ssaver
