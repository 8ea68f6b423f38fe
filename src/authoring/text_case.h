#pragma once
// Names compared as the Windows file system compares them for the ASCII
// letters: "Image001.JPG" is "image001.jpg".
#include <cctype>
#include <string>

namespace ssaver {

inline std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace ssaver
