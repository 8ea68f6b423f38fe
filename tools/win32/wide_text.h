#pragma once
// The tools hold text and paths as UTF-8; the system's wide calls take and give
// UTF-16. These two are the only crossing.
#include <string>
#include <string_view>

namespace ssaver {

// "" for text that is not UTF-8.
std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);

}  // namespace ssaver
