// The code pages of base/code_page.h on Win32, for the tools (the screen saver
// converts nothing: its text is in its PC's code page already).
#include "base/code_page.h"

#include <windows.h>

namespace ssaver {

namespace {

bool isEightBit(int codePage) { return codePage > 0 && codePage != CP_UTF7 && codePage != CP_UTF8; }

// Empty when `text` holds a byte that is no character of `codePage`.
std::wstring wideFrom(std::string_view text, UINT codePage) {
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, out.data(), length);
    return out;
}

}  // namespace

bool isKnownCodePage(int codePage) { return isEightBit(codePage) && IsValidCodePage(static_cast<UINT>(codePage)); }

std::optional<std::string> inCodePage(std::string_view utf8, int codePage) {
    if (!isKnownCodePage(codePage)) return std::nullopt;
    if (utf8.empty()) return std::string();
    const std::wstring wide = wideFrom(utf8, CP_UTF8);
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

std::optional<std::string> utf8FromCodePage(std::string_view text, int codePage) {
    if (!isKnownCodePage(codePage)) return std::nullopt;
    if (text.empty()) return std::string();
    const std::wstring wide = wideFrom(text, static_cast<UINT>(codePage));
    if (wide.empty()) return std::nullopt;
    const int wideSize = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::nullopt;
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, out.data(), length, nullptr, nullptr);
    return out;
}

}  // namespace ssaver
