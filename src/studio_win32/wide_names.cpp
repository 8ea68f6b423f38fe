/*
 * Converts names between UTF-16 and UTF-8 by calling the Windows converter twice, first to
 * measure, then to fill a string of that size.
 */
#include "studio_win32/wide_names.h"

#include "base/error.h"

namespace ssaver::win32 {

std::string utf8FromWideName(const std::wstring& text) {
    // The converter fails on a zero length, so without this an empty name would reach the throw
    // below.
    if (text.empty()) return {};
    const int wideLength = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0) throw AppError("A chosen name could not be read; choose another folder");
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, out.data(), length, nullptr, nullptr);
    return out;
}

std::wstring wideNameFromUtf8(const std::string& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    // A failed measurement returns 0 and gives an empty string, not an exception.
    std::wstring out(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

}  // namespace ssaver::win32
