/*
 * Turns text into 32-bit integers and packs colour components. The conversion picks hexadecimal or
 * decimal from the prefix, accumulates in 64 bits and checks the bound after each digit, so a long
 * text cannot overflow the accumulator. The raising variant wraps the optional one, so both accept
 * the same texts.
 */
#include "data/integer_text.h"

#include "base/error.h"

namespace ssaver {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<std::int32_t> tryTextToInteger(const std::string& text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    if (i == n) return std::nullopt;

    // 0 can stand for decimal, since a prefix puts the first hexadecimal digit at index 1 or
    // later.
    std::size_t hexStart = 0;
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
        hexStart = i + 1;
    } else if (text[i] == '0' && i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hexStart = i + 2;
    }
    if (hexStart != 0) {
        if (hexStart == n) return std::nullopt;
        std::uint64_t value = 0;
        for (std::size_t k = hexStart; k < n; ++k) {
            int d = hexDigit(text[k]);
            if (d < 0) return std::nullopt;
            value = value * 16 + static_cast<unsigned>(d);
            if (value > 0xFFFFFFFFull) return std::nullopt;
        }
        // "$FFFFFFFF" comes out as -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    if (i == n) return std::nullopt;
    std::int64_t value = 0;
    for (; i < n; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // 2147483648 passes here because its negation is the smallest 32-bit value; the check
        // after the sign refuses it when positive.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t textToInteger(const std::string& text) {
    if (auto value = tryTextToInteger(text)) return *value;
    throw AppError(formatMessage("'%s' is not a valid integer value", text));
}

std::uint32_t packColor(std::int32_t red, std::int32_t green, std::int32_t blue) {
    // The unsigned cast makes negatives wrap: -1 gives 255, and 256 gives 0.
    auto low8 = [](std::int32_t v) { return static_cast<std::uint32_t>(v) & 0xFFu; };
    return low8(red) | (low8(green) << 8) | (low8(blue) << 16);
}

}  // namespace ssaver
