#pragma once
// The pictures the studio has decoded as the show will (the maker's
// checkSlidePicture), each with the digest of the bytes it decoded: a save
// makes a picture whose file still holds them without decoding it again.
#include <cstdint>
#include <map>
#include <string>

namespace ssaver {

using CheckedPictures = std::map<std::string, std::uint64_t>;  // path -> pictureDigest

}  // namespace ssaver
