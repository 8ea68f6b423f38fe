/*
 * Reads the version out of makensis's output and words the refusal of one that is too old.
 * nsisRefusal calls parseNsisVersion and passes the result to isSafeNsis; an empty string means
 * that makensis may be used. Output that does not parse is refused too, with a message of its own.
 */
#include "authoring/nsis_version.h"

#include <cctype>

namespace ssaver {

namespace {

// Reads the digits at `at`, at most four of them; false when there are none.
bool readNumber(const std::string& text, std::size_t& at, int& number) {
    const std::size_t start = at;
    number = 0;
    while (at < text.size() && at - start < 4 && std::isdigit(static_cast<unsigned char>(text[at])))
        number = number * 10 + (text[at++] - '0');
    // A fifth digit fails the number rather than being cut off, and the limit of four keeps the
    // sum far from overflow.
    return at > start && (at == text.size() || !std::isdigit(static_cast<unsigned char>(text[at])));
}

std::string trimmed(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

}  // namespace

std::optional<NsisVersion> parseNsisVersion(const std::string& output) {
    const std::string text = trimmed(output);
    std::size_t at = 0;
    // The leading "v" is optional. "v3.09-1" gives major 3 and minor 9, the suffix being passed
    // over.
    if (at < text.size() && (text[at] == 'v' || text[at] == 'V')) ++at;
    NsisVersion version;
    if (!readNumber(text, at, version.major)) return std::nullopt;
    if (at >= text.size() || text[at] != '.') return std::nullopt;
    ++at;
    if (!readNumber(text, at, version.minor)) return std::nullopt;
    // A third number or a packager's suffix may follow; a second line may not.
    for (; at < text.size(); ++at)
        if (text[at] == '\n' || text[at] == '\r') return std::nullopt;
    return version;
}

bool isSafeNsis(NsisVersion version) {
    // A different major number decides alone, so 4.0 passes although its minor is below 9. Minors
    // compare as whole numbers: 3.10 passes as 10, while 3.1 is refused as 1.
    if (version.major != kFirstSafeNsis.major) return version.major > kFirstSafeNsis.major;
    return version.minor >= kFirstSafeNsis.minor;
}

std::string nsisRefusal(const std::string& program, const std::string& output) {
    const std::string install = ": install NSIS 3.09 or later (https://nsis.sourceforge.io)";
    const std::optional<NsisVersion> version = parseNsisVersion(output);
    if (!version)
        return program + " did not tell its version (it said \"" + trimmed(output).substr(0, 80) +
               "\"), so it may be older than 3.09, whose setup programs' uninstallers are unsafe (CVE-2023-37378)" +
               install;
    if (isSafeNsis(*version)) return "";
    return program + " is NSIS " + trimmed(output) +
           ", older than 3.09: the uninstallers it makes unpack into a temporary folder that another user can "
           "take over (CVE-2023-37378)" + install;
}

}  // namespace ssaver
