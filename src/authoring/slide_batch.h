#pragma once
// Makes a folder's pictures into slide files two at a time, one per core,
// while everything the author sees (progress, which pictures were skipped and
// why) comes in the pictures' order. At most two pictures are in memory at
// once: each finished slide goes straight to its file.
#include "authoring/slide_picture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ssaver {

struct SlideOutcome {
    bool made = false;
    const char* extension = "";  // of the slide file, when made
    std::uint64_t bytes = 0;
    std::string reason;  // why the picture was not made into a slide
};

// For picture i, reads it, makes the slide and writes it to slideFile(i, extension).
// A picture that cannot be read or decoded is an outcome with its reason;
// a slide file that cannot be written raises AppError, and so does whatever
// `report` raises, once the picture in flight is done. `before(i)` and
// `report(i, outcome)` run on the calling thread, in order. Picture i is made
// with PictureOptions::checked when the bytes read have checkedDigests[i]
// (pictureDigest; 0 for none).
void makeSlidesInOrder(const std::vector<std::string>& pictures, const PictureOptions& options,
                       const std::function<std::string(int index, const char* extension)>& slideFile,
                       const std::function<void(int index)>& before,
                       const std::function<void(int index, const SlideOutcome& outcome)>& report,
                       const std::vector<std::uint64_t>& checkedDigests = {});

}  // namespace ssaver
