/*
 * Converts names between wide characters and the 8-bit code page that the system's file functions
 * use. Each direction first asks for the length, then converts into a string of that size. Towards
 * 8 bits a lost character raises an error; the other way a failed conversion gives an empty
 * string.
 */
#include "studio_win32/system_code_page.h"

#include "base/error.h"

namespace ssaver::win32 {

namespace {
// Asked anew at each conversion, because a process can switch its file functions between the two
// code pages.
UINT fileCodePage() { return AreFileApisANSI() ? CP_ACP : CP_OEMCP; }
}  // namespace

std::string toSystemCodePage(const std::wstring& text) {
    if (text.empty()) return {};
    const int wideLength = static_cast<int>(text.size());
    BOOL lost = FALSE;
    // Without best-fit matching, a character that merely has a lookalike counts as lost instead of
    // turning into another letter.
    const int length =
        WideCharToMultiByte(fileCodePage(), WC_NO_BEST_FIT_CHARS, text.data(), wideLength, nullptr, 0, nullptr, &lost);
    std::string out(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(fileCodePage(), WC_NO_BEST_FIT_CHARS, text.data(), wideLength, out.data(), length, nullptr,
                            &lost);
    if (length <= 0 || lost) {
        // Shown as far as the code page can show it: the person knows the name.
        throw AppError("The name \"" + out + "\" has characters this system's code page cannot hold; " +
                       "choose a folder whose path it can hold");
    }
    return out;
}

std::wstring fromSystemCodePage(const std::string& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(fileCodePage(), 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(fileCodePage(), 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

}  // namespace ssaver::win32
