#pragma once
// Which NSIS may make a show's setup program on Windows. Before 3.09 the
// uninstaller it builds unpacks itself into a temporary folder that another
// user can take over (CVE-2023-37378), so an older makensis is refused there.
#include <optional>
#include <string>

namespace ssaver {

struct NsisVersion {
    int major = 0;
    int minor = 0;
};

// The version in what `makensis /VERSION` prints ("v3.10", "v3.09-1"), or
// nothing when the text is not a version.
std::optional<NsisVersion> parseNsisVersion(const std::string& output);

// The first NSIS whose uninstaller's temporary folder is safe: 3.09.
constexpr NsisVersion kFirstSafeNsis{3, 9};
bool isSafeNsis(NsisVersion version);

// Why `output` is not a makensis that may be used ("" when it may): names the
// version it read and the vulnerability, and what to install instead.
std::string nsisRefusal(const std::string& program, const std::string& output);

}  // namespace ssaver
