/*
 * Makes version 5 UUIDs from a namespace and a name, and converts UUIDs to and from text.
 * nameBasedUuid puts the 16 namespace bytes before the name, hashes both with the local sha1 and
 * keeps the first 16 of the 20 digest bytes. No state is kept between calls, so equal input bytes
 * give equal codes, and any change to the hash or the byte order changes the codes made.
 */
#include "authoring/name_based_uuid.h"

#include "base/error.h"

#include <cctype>
#include <vector>

namespace ssaver {

namespace {

// `bits` must lie in 1 to 31: with 0 the right shift would be by 32, which C++ leaves undefined
// for a 32-bit value.
std::uint32_t rotated(std::uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

std::array<std::uint8_t, 20> sha1(const std::vector<std::uint8_t>& message) {
    std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::vector<std::uint8_t> padded = message;
    const std::uint64_t bits = static_cast<std::uint64_t>(message.size()) * 8;
    // The mark, zeros up to 56 modulo 64 and the 8-byte length fill whole 64-byte blocks. A 3-byte
    // message takes 1 + 52 + 8 more bytes and fits one block; a 56-byte one needs two.
    padded.push_back(0x80);
    while (padded.size() % 64 != 56) padded.push_back(0);
    for (int shift = 56; shift >= 0; shift -= 8) padded.push_back(static_cast<std::uint8_t>(bits >> shift));
    for (std::size_t block = 0; block < padded.size(); block += 64) {
        std::uint32_t w[80];
        for (int i = 0; i < 16; ++i)
            w[i] = (std::uint32_t{padded[block + 4 * i]} << 24) | (std::uint32_t{padded[block + 4 * i + 1]} << 16) |
                   (std::uint32_t{padded[block + 4 * i + 2]} << 8) | padded[block + 4 * i + 3];
        for (int i = 16; i < 80; ++i) w[i] = rotated(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            std::uint32_t f, k;
            if (i < 20) f = (b & c) | (~b & d), k = 0x5A827999;
            else if (i < 40) f = b ^ c ^ d, k = 0x6ED9EBA1;
            else if (i < 60) f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
            else f = b ^ c ^ d, k = 0xCA62C1D6;
            const std::uint32_t next = rotated(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = rotated(b, 30);
            b = a;
            a = next;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
    }
    std::array<std::uint8_t, 20> digest{};
    for (int i = 0; i < 20; ++i) digest[i] = static_cast<std::uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

}  // namespace

Uuid uuidFromText(const std::string& text) {
    Uuid uuid{};
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash) {
            if (text[i] != '-') break;
            continue;
        }
        if (byte == 16 || i + 1 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
            throw AppError("not a UUID: " + text);
        uuid[byte++] = static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16));
        ++i;
    }
    // Also catches the early exit at a missing dash, which leaves fewer than 16 bytes read.
    if (byte != 16 || text.size() != 36) throw AppError("not a UUID: " + text);
    return uuid;
}

Uuid nameBasedUuid(const Uuid& nameSpace, const std::string& name) {
    std::vector<std::uint8_t> message(nameSpace.begin(), nameSpace.end());
    // The name's bytes go in as they are, so another letter case or encoding gives another UUID.
    message.insert(message.end(), name.begin(), name.end());
    const std::array<std::uint8_t, 20> digest = sha1(message);
    Uuid uuid{};
    for (int i = 0; i < 16; ++i) uuid[i] = digest[i];
    // Only the high half of the byte is replaced: 0xA7 becomes 0x57.
    uuid[6] = static_cast<std::uint8_t>((uuid[6] & 0x0F) | 0x50);  // version 5
    uuid[8] = static_cast<std::uint8_t>((uuid[8] & 0x3F) | 0x80);  // the RFC's variant
    return uuid;
}

std::string uuidText(const Uuid& uuid) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kDigits[uuid[i] >> 4];
        text += kDigits[uuid[i] & 0x0F];
    }
    return text;
}

}  // namespace ssaver
