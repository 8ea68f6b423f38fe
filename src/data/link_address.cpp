/*
 * Decides whether a link's text may be opened and builds the address to hand over. A target is
 * trimmed, then matched against the accepted forms, and only a match is percent-encoded and
 * returned; everything else ends as nullopt. linkTargetAddress sends mail targets one way and the
 * rest the other. The functions share no state, so they can be called in any order.
 */
#include "data/link_address.h"

namespace ssaver {

namespace {

bool isAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// The characters a URI holds as they are: unreserved, reserved, and "%" of an
// escape already made.
bool isUriCharacter(char c) {
    // Keeping "%" leaves an existing "%20" alone instead of turning it into "%2520".
    static constexpr std::string_view kReserved = ":/?#[]@!$&'()*+,;=%";
    return isUnreserved(c) || kReserved.find(c) != std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Only `text` is folded to lower case, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

template <typename Keep>
std::string percentEncoded(std::string_view text, Keep keep) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (keep(c)) {
            out += c;
        } else {
            // A plain char may be negative, which would index outside kHex. As unsigned, byte 0xE9
            // gives 14 and 9, hence "%E9".
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

bool isHostName(std::string_view host) {
    int labels = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = host.find('.', start);
        const std::string_view label = host.substr(start, dot == std::string_view::npos ? host.npos : dot - start);
        // Refuses a leading, trailing or doubled dot, and an empty host.
        if (label.empty()) return false;
        for (const char c : label)
            if (!isAlpha(c) && !isDigit(c) && c != '-') return false;
        ++labels;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return labels >= 2;
}

bool isBareAddress(std::string_view target) {
    if (target.find('\\') != std::string_view::npos) return false;
    // The cut comes before the search for a colon, so one in the path or query is not taken for a
    // port. In "javascript:x" the "port" is "x", and in "C:/x" it is empty; both are refused.
    const std::string_view authority = target.substr(0, target.find_first_of("/?#"));
    const std::size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5) return false;
        for (const char c : port)
            if (!isDigit(c)) return false;
    }
    return isHostName(authority.substr(0, colon));
}

// "http://" or "https://" and what begins a host (or the user before it).
bool isWebAddress(std::string_view target) {
    std::size_t rest = 0;
    if (startsWithNoCase(target, "http://"))
        rest = 7;
    else if (startsWithNoCase(target, "https://"))
        rest = 8;
    else
        return false;
    return rest < target.size() && (isAlpha(target[rest]) || isDigit(target[rest]) || target[rest] == '[');
}

}  // namespace

std::optional<std::string> webLinkAddress(std::string_view target) {
    target = trimmed(target);
    if (isWebAddress(target)) return percentEncoded(target, isUriCharacter);
    if (isBareAddress(target)) return "http://" + percentEncoded(target, isUriCharacter);
    return std::nullopt;
}

std::optional<std::string> mailLinkAddress(std::string_view address) {
    address = trimmed(address);
    if (startsWithNoCase(address, "mailto:")) address = trimmed(address.substr(7));
    if (address.empty()) return std::nullopt;
    return "mailto:" + percentEncoded(address, [](char c) { return isUnreserved(c) || c == '@'; });
}

std::optional<std::string> linkTargetAddress(std::string_view target) {
    if (startsWithNoCase(trimmed(target), "mailto:")) return mailLinkAddress(target);
    return webLinkAddress(target);
}

}  // namespace ssaver
