// The code pages of base/code_page.h on Win32, for the tools (the screen saver
// converts nothing: its text is in its PC's code page already).
#include "base/code_page.h"

#include <windows.h>

namespace ssaver {

namespace {

bool isEightBit(int codePage) { return codePage > 0 && codePage != CP_UTF7 && codePage != CP_UTF8; }

std::wstring wideFromUtf8(std::string_view utf8) {
    if (utf8.empty()) return std::wstring();
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, out.data(), length);
    return out;
}

}  // namespace

bool isKnownCodePage(int codePage) { return isEightBit(codePage) && IsValidCodePage(static_cast<UINT>(codePage)); }

std::optional<std::string> inCodePage(std::string_view utf8, int codePage) {
    if (!isKnownCodePage(codePage)) return std::nullopt;
    if (utf8.empty()) return std::string();
    const std::wstring wide = wideFromUtf8(utf8);
    if (wide.empty()) return std::nullopt;
    // No best fit: "Ł" must not quietly become "L" in a path that then names
    // another folder.
    const UINT page = static_cast<UINT>(codePage);
    const int wideSize = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int length =
        WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), wideSize, nullptr, 0, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) return std::nullopt;
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), wideSize, out.data(), length, nullptr, nullptr);
    return out;
}

}  // namespace ssaver
