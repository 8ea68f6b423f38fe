// The code pages of base/code_page.h through iconv, which knows Windows' code
// pages as "CP<number>". The Windows targets use win32/win32_code_page.cpp.
#include "base/code_page.h"

#include <cerrno>
#include <iconv.h>

namespace ssaver {

namespace {

class Converter {
public:
    explicit Converter(int codePage)
        : handle_(codePage == 65001 ? kNone : iconv_open(("CP" + std::to_string(codePage)).c_str(), "UTF-8")) {}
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

}  // namespace

bool isKnownCodePage(int codePage) { return Converter(codePage).known(); }

std::optional<std::string> inCodePage(std::string_view utf8, int codePage) {
    Converter converter(codePage);
    if (!converter.known()) return std::nullopt;
    std::string out(utf8.size() * 2 + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* next = out.data();
    std::size_t outLeft = out.size();
    // Without //TRANSLIT a character the code page lacks stops the conversion
    // (EILSEQ); a count of irreversible conversions would be a stand-in.
    const std::size_t result = iconv(converter.get(), &in, &inLeft, &next, &outLeft);
    if (result != 0 || inLeft != 0) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace ssaver
