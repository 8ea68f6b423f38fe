/*
 * Stamps a picture file with its size and last write time, so a change can be noticed without
 * reading its contents.
 */
#include "studio/checked_pictures.h"

#include "base/utf8_path.h"

#include <filesystem>
#include <system_error>

namespace ssaver {

std::optional<PictureStamp> pictureStampOf(const std::string& path) {
    const std::filesystem::path file = pathFromUtf8(path);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    return PictureStamp{size, static_cast<std::int64_t>(written.time_since_epoch().count())};
}

bool stillChecked(const CheckedPictures& checked, const std::string& path) {
    const auto found = checked.find(path);
    // A file that cannot be stamped gives nullopt, which equals no stamp, so it counts as
    // unchecked.
    return found != checked.end() && pictureStampOf(path) == found->second;
}

}  // namespace ssaver
