// The code pages of base/code_page.h through iconv, which knows Windows' code
// pages as "CP<number>". The Windows targets use win32/win32_code_page.cpp.
#include "base/code_page.h"

#include <cerrno>
#include <iconv.h>

namespace ssaver {

namespace {

std::string codePageName(int codePage) { return "CP" + std::to_string(codePage); }

class Converter {
public:
    Converter(int codePage, const std::string& to, const std::string& from)
        : handle_(codePage == 65001 ? kNone : iconv_open(to.c_str(), from.c_str())) {}
    ~Converter() {
        if (handle_ != kNone) iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool known() const { return handle_ != kNone; }
    iconv_t get() const { return handle_; }

private:
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
    iconv_t handle_;
};

// Without //TRANSLIT a character the target lacks stops the conversion
// (EILSEQ); a count of irreversible conversions would be a stand-in.
std::optional<std::string> converted(const Converter& converter, std::string_view text) {
    if (!converter.known()) return std::nullopt;
    // UTF-8 takes at most 3 bytes for a character of a Windows code page.
    std::string out(text.size() * 3 + 8, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* next = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(converter.get(), &in, &inLeft, &next, &outLeft);
    if (result != 0 || inLeft != 0) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

bool isKnownCodePage(int codePage) { return Converter(codePage, codePageName(codePage), "UTF-8").known(); }

std::optional<std::string> inCodePage(std::string_view utf8, int codePage) {
    return converted(Converter(codePage, codePageName(codePage), "UTF-8"), utf8);
}

std::optional<std::string> utf8FromCodePage(std::string_view text, int codePage) {
    return converted(Converter(codePage, "UTF-8", codePageName(codePage)), text);
}

}  // namespace ssaver
