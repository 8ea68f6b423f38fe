// Text in the code page of the PCs that play a show: every character in its
// own place, or no text at all. A look-alike ("L" for "Ł") would make the ini
// name another folder than the one the show was made in.
#include "base/code_page.h"

#include <doctest/doctest.h>

#include <optional>
#include <string>

using namespace ssaver;

TEST_CASE("code page: a text is written in a code page only when the code page holds all of it, and read back") {
    const struct {
        const char* text;  // UTF-8
        int codePage;
        std::optional<std::string> expected;
    } cases[] = {
        {"D:\\Diaporamas\\Été\\", 1252, "D:\\Diaporamas\\\xC9t\xE9\\"},
        {"C:\\Shows\\Ocean\\", 1252, "C:\\Shows\\Ocean\\"},
        {"Fotos Café €", 1252, "Fotos Caf\xE9 \x80"},
        {"Фото", 1252, std::nullopt},
        {"Фото", 1251, "\xD4\xEE\xF2\xEE"},
        {"Été", 1251, std::nullopt},
        // Windows-1252 has an "L" and an "o", which a best fit would take.
        {"Łódź", 1252, std::nullopt},
        {"Łódź", 1250, "\xA3\xF3" "d\x9F"},
        {"写真", 932, "\x8E\xCA\x90\x5E"},
        {"", 1252, ""},
        // No UTF-8: a lone lead byte.
        {"Caf\xC3", 1252, std::nullopt},
    };
    for (const auto& c : cases) {
        CAPTURE(c.text);
        CAPTURE(c.codePage);
        CHECK(inCodePage(c.text, c.codePage) == c.expected);
        if (c.expected) CHECK(utf8FromCodePage(*c.expected, c.codePage) == std::string(c.text));
    }
}

TEST_CASE("code page: only the 8-bit code pages the system knows are taken") {
    CHECK(isKnownCodePage(kWesternCodePage));
    CHECK(isKnownCodePage(1251));
    CHECK(isKnownCodePage(932));
    CHECK_FALSE(isKnownCodePage(65001));  // UTF-8 is no code page an ini of the screen saver is read in
    CHECK_FALSE(isKnownCodePage(12345));
    CHECK_FALSE(inCodePage("Ocean", 12345).has_value());
    CHECK_FALSE(utf8FromCodePage("Ocean", 12345).has_value());
}
