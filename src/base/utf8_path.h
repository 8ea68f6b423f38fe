#pragma once
// The tools hold every path as UTF-8 text, on every system. std::filesystem on
// Windows takes and gives a narrow string in an encoding of its own (string()
// gives UTF-8, a path made from a string reads it in the C locale's), so a
// name outside ASCII goes through these two and nothing else.
#include <filesystem>
#include <string>
#include <string_view>

namespace ssaver {

inline std::filesystem::path pathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

inline std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

}  // namespace ssaver
