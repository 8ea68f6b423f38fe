#pragma once
// A name-based UUID (RFC 4122 version 5: SHA-1 over a namespace UUID and a
// name), the form Windows Installer's codes take. The same name always gives
// the same code, so a package's UpgradeCode follows from what names the show,
// with no register of codes to keep.
#include <array>
#include <cstdint>
#include <string>

namespace ssaver {

using Uuid = std::array<std::uint8_t, 16>;

// "6ba7b810-9dad-11d1-80b4-00c04fd430c8"; raises AppError on any other form.
Uuid uuidFromText(const std::string& text);

Uuid nameBasedUuid(const Uuid& nameSpace, const std::string& name);

// Upper-case hexadecimal without braces, as Windows Installer writes its codes.
std::string uuidText(const Uuid& uuid);

}  // namespace ssaver
