#pragma once
// What the settings dialog's links may open. The show's files choose the
// targets, and whoever clicks a caption (an administrator too) runs what the
// shell makes of it: a program, a shortcut, an HTML application, a share's
// file or any registered protocol. So a link opens a web page or starts a mail
// to an address, and nothing else; a target that is neither leaves its caption
// as plain text. The maker refuses, and its check reports, a target that the
// dialog would not open, by this same rule.
#include <optional>
#include <string>
#include <string_view>

namespace ssaver {

// The web address that a link's target stands for:
// - "http://" or "https://" (either case) and a host: the target, with every
//   byte that a URI may not hold (spaces, quotes, <>\^`{|}, control and
//   non-ASCII bytes) percent-encoded, so it reaches the browser as one address;
// - a bare address, whose part before the first "/", "?" or "#" is a host name
//   of two or more dot-separated labels of letters, digits and hyphens, with an
//   optional numeric port ("www.example.org", "shows.example.org:8080/new"),
//   and which holds no backslash: the same with "http://" in front.
// Nothing for anything else: a path ("C:\...", "\\host\share", "/x", ".\x"),
// a file name without a dot-separated host in front, another scheme ("file:",
// "ms-settings:", "javascript:"), an empty target. Spaces and tabs around the
// target do not count.
std::optional<std::string> webLinkAddress(std::string_view target);

// "mailto:" and the address, every byte but letters, digits, "-._~" and "@"
// percent-encoded, so that nothing in it ("?", "&", "%") reaches the mail
// program as a header or a body. An address given with "mailto:" in front has
// it taken off first; spaces and tabs around it do not count. Nothing for an
// empty address.
std::optional<std::string> mailLinkAddress(std::string_view address);

// What the web link's target opens, which may be a mail too: a target that
// begins with "mailto:" (either case, after spaces and tabs) as mailLinkAddress
// makes it, anything else as webLinkAddress does.
std::optional<std::string> linkTargetAddress(std::string_view target);

// linkTargetAddress's rule in words, for a message about a target it refuses.
constexpr const char* kLinkTargetRule =
    "the dialog opens only a web address (http://, https:// or a host name such as www.example.org) "
    "or mailto: and an address";

}  // namespace ssaver
