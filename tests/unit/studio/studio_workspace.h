#pragma once
// A picture folder of the author's and, beside it, where data folders go;
// with a way to take a folder's every file byte for byte, and a short text
// of a document's slides for tables to compare.
#include "base/file.h"
#include "imaging/bmp_file.h"
#include "imaging/scratch_folder.h"
#include "studio/show_document.h"
#include "fakes/solid_jpeg.h"
#include "tools/phone_folder_fixture.h"
#include "joined.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ssaver::testing {

struct StudioWorkspace {
    test::ScratchFolder scratch;
    std::string pictures = scratch.file("pictures");
    std::string data = scratch.file("show");

    StudioWorkspace() { std::filesystem::create_directories(pictures); }
    std::string picture(const std::string& name) const {
        return (std::filesystem::path(pictures) / name).make_preferred().string();
    }
    std::string dataFile(const std::string& name) const { return (std::filesystem::path(data) / name).string(); }
    std::string addJpeg(const std::string& name, int width, int height, std::uint8_t shade) const {
        writeFile(picture(name), solidJpeg(width, height, shade));
        return picture(name);
    }
    std::string addBmp(const std::string& name, int width, int height, std::uint32_t rgb) const {
        writeFile(picture(name), encodeBmp(solid(width, height, rgb)));
        return picture(name);
    }
};

// Every file under `folder`, by its path relative to it, with its bytes.
inline std::map<std::string, std::string> filesOf(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).generic_string()] = readWholeFile(entry.path().string());
        else
            files[std::filesystem::relative(entry.path(), folder).generic_string() + "/"] = "";
    return files;
}

inline std::string styleText(int style) {
    if (style == kRandomStyle) return "random";
    if (style == kNoTransition) return "none";
    return "#" + std::to_string(style);
}

// "a.jpg 5s random 20ms", with " music" and " loop" when set.
inline std::string slidesText(const ShowDocument& document) {
    std::vector<std::string> slides;
    for (const Slide& slide : document.slides) {
        const SlideValues& v = slide.values;
        slides.push_back(std::filesystem::path(slide.picture).filename().string() + " " +
                         std::to_string(v.displaySeconds) + "s " + styleText(v.style) + " " + std::to_string(v.delay) +
                         "ms" + (v.startsMusic ? " music" : "") + (v.loopMusic ? " loop" : ""));
    }
    return joined(slides);
}

}  // namespace ssaver::testing
