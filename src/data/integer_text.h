#pragma once
// The one text-to-integer conversion of the data files, the ini and the command
// line: optional leading spaces, then an optional sign and decimal digits, or a
// "$", "x" or "0x" prefix (either letter case) and hexadecimal digits. Nothing may
// follow. Decimal values must fit a signed 32-bit integer; hexadecimal values may
// use all 32 bits and are taken as the same bits of a signed integer.
#include <cstdint>
#include <optional>
#include <string>

namespace ssaver {

std::optional<std::int32_t> tryTextToInteger(const std::string& text);

// Raises AppError("'<text>' is not a valid integer value") on failure.
std::int32_t textToInteger(const std::string& text);

// A colour of the data files: three components, each taken modulo 256, packed as
// a Windows colour value red + green * 256 + blue * 65536.
std::uint32_t packColor(std::int32_t red, std::int32_t green, std::int32_t blue);

}  // namespace ssaver
