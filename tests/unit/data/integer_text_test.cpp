/*
 * Checks the conversion from text to a 32-bit integer and the packing of three colour components
 * into one value. The conversion has two entry points: tryTextToInteger returns an empty optional
 * for refused text, and textToInteger throws an AppError that quotes it.
 */
#include "base/error.h"
#include "data/integer_text.h"

#include <doctest/doctest.h>

#include <optional>

using namespace ssaver;

TEST_CASE("integer conversion accepts the runtime's forms and nothing else") {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Leading spaces are accepted, but a tab or a trailing space is not. Hex digits fill a 32-bit
    // pattern, so "$FFFFFFFF" is -1, while a ninth digit in "$100000000" is refused. Decimal text
    // must fit the signed range. The minimum is written as -2147483647 - 1 because 2147483648 does
    // not fit in an int.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"  42", 42},
        {"+7", 7},
        {"-1", -1},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$4D2", 1234},
        {"$4d2", 1234},
        {"x4D2", 1234},
        {"X4d2", 1234},
        {"0x4D2", 1234},
        {"0X4D2", 1234},
        {"  0x10", 16},
        {"$FFFFFFFF", -1},
        {"$80000000", -2147483647 - 1},
        {"$100000000", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"x", std::nullopt},
        {"$G", std::nullopt},
        {"-$10", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"12abc", std::nullopt},
        {"42 ", std::nullopt},
        {"\t42", std::nullopt},
        {"4 2", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        // Comparing optionals keeps a converted 0 apart from a refusal.
        CHECK(tryTextToInteger(c.text) == c.value);
    }
}

TEST_CASE("a failed conversion raises the message with the offending text") {
    CHECK_THROWS_WITH_AS(textToInteger("abc"), "'abc' is not a valid integer value", AppError);
    CHECK_THROWS_WITH_AS(textToInteger(""), "'' is not a valid integer value", AppError);
    CHECK(textToInteger(" -12") == -12);
}

TEST_CASE("colours take each component modulo 256") {
    CHECK(packColor(255, 0, 0) == 0x0000FFu);
    CHECK(packColor(0, 255, 0) == 0x00FF00u);
    CHECK(packColor(0, 0, 255) == 0xFF0000u);
    // Red is the low byte: 300 becomes 44, -1 becomes 255 and 256 becomes 0, giving 0x00FF2C.
    CHECK(packColor(300, -1, 256) == (44u | (255u << 8)));
}
