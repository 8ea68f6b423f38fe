#pragma once
// Text in a Windows 8-bit code page (1252 in Western Europe and the Americas,
// 1251 for Cyrillic, 932 for Japanese...). The screen saver reads its ini, and
// so its data folder's path, as 8-bit text in the code page of the PC that
// plays it; the tools hold names as UTF-8 and write such a path in the code
// page of the PCs it is meant for.
#include <optional>
#include <string>
#include <string_view>

namespace ssaver {

// The code page of the PCs a show is made for unless told otherwise.
constexpr int kWesternCodePage = 1252;

// Whether the system can write text in `codePage` (an 8-bit one; not UTF-8).
bool isKnownCodePage(int codePage);

// `utf8` in `codePage`; nullopt when one of its characters has no place there
// (no look-alike is put in its stead), when it is no UTF-8, or when the code
// page is not known.
std::optional<std::string> inCodePage(std::string_view utf8, int codePage);

// `text`, written in `codePage`, as UTF-8; nullopt when it holds a byte the
// code page gives no character, or when the code page is not known.
std::optional<std::string> utf8FromCodePage(std::string_view text, int codePage);

}  // namespace ssaver
