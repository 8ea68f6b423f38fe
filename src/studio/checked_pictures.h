#pragma once
// The pictures the studio has decoded as the show will (the maker's
// checkSlidePicture), each with what its file was then: a save makes a
// picture whose file is still so without decoding it a second time.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace ssaver {

struct PictureStamp {
    std::uintmax_t size = 0;
    std::int64_t written = 0;  // the file time's ticks
    bool operator==(const PictureStamp&) const = default;
};

// Nothing when the file cannot be looked at.
std::optional<PictureStamp> pictureStampOf(const std::string& path);

using CheckedPictures = std::map<std::string, PictureStamp>;

// The picture was checked, and its file has not changed since.
bool stillChecked(const CheckedPictures& checked, const std::string& path);

}  // namespace ssaver
