/*
 * Checks how the text of a link becomes the address that is opened, or is refused with an empty
 * optional. Web targets keep their URL syntax and have only unsuitable bytes encoded, while mail
 * addresses are encoded much more strictly because everything after the scheme must stay one
 * recipient. The tables pair an input with its exact result, and the short middle case checks the
 * function that accepts either kind of target.
 */
#include "data/link_address.h"

#include <doctest/doctest.h>

#include <optional>
#include <string>

using namespace ssaver;

TEST_CASE("a link's target opens only as a web address") {
    struct Row {
        const char* target;
        // Empty means the target is refused, which the comparison keeps distinct from an empty
        // string.
        std::optional<std::string> opens;
    };
    // An existing escape such as %20 stays as it is, and the scheme keeps its case. A byte above
    // ASCII is encoded in a path (caf%E9) but refuses a bare address when it is in the host. A
    // bare address may carry a port: 8080 passes, while x, 123456 and nothing after the colon are
    // refused.
    const Row rows[] = {
        {"http://show.test/page", "http://show.test/page"},
        {"HTTPS://Show.Test/a?b=1&c=%20#top", "HTTPS://Show.Test/a?b=1&c=%20#top"},
        {"  https://show.test/\t", "https://show.test/"},
        {"http://user@show.test:8080/", "http://user@show.test:8080/"},
        {"http://[::1]/", "http://[::1]/"},
        // What would leave the address for the browser's command line is encoded.
        {"https://show.test/a b\" --x \"<c>|{d}^`\\", "https://show.test/a%20b%22%20--x%20%22%3Cc%3E%7C%7Bd%7D%5E%60%5C"},
        {"http://show.test/caf\xe9\x01", "http://show.test/caf%E9%01"},
        // Bare addresses: a dotted host name first.
        {"www.example.org", "http://www.example.org"},
        {"show.test", "http://show.test"},
        {"shows.example.org:8080/new?x=1#a", "http://shows.example.org:8080/new?x=1#a"},
        {"x-y.show.test/a b", "http://x-y.show.test/a%20b"},
        {"setup.exe", "http://setup.exe"},  // a web host as the browser reads it, never the program
        // Nothing else.
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"C:\\ProgramData\\Ocean\\x.exe", std::nullopt},
        {"C:/ProgramData/Ocean/x.cmd", std::nullopt},
        {"x.lnk\\..\\y", std::nullopt},
        {"\\\\host\\share\\x.hta", std::nullopt},
        {"//host/share/x.hta", std::nullopt},
        {"/x/y.org", std::nullopt},
        {".\\x.exe", std::nullopt},
        {"..", std::nullopt},
        {"www.example.org\\x.exe", std::nullopt},
        {"file:///C:/ProgramData/Ocean/x.exe", std::nullopt},
        {"file://host/share/x.exe", std::nullopt},
        {"ms-settings:display", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"ftp://files.show.test/", std::nullopt},
        {"shell:startup", std::nullopt},
        {"http:show.test", std::nullopt},
        {"http:\\\\host\\share\\x.exe", std::nullopt},
        {"http:///x", std::nullopt},
        {"https://", std::nullopt},
        {"localhost", std::nullopt},
        {"www..org", std::nullopt},
        {"a.b:x", std::nullopt},
        {"a.b:123456", std::nullopt},
        {"www.example.org:", std::nullopt},
        {"www.caf\xe9.fr", std::nullopt},
    };
    for (const Row& row : rows) {
        // Shown only when a check fails, to identify the row; CHECK does not stop the loop, so
        // later rows still run.
        CAPTURE(row.target);
        CHECK(webLinkAddress(row.target) == row.opens);
    }
}

TEST_CASE("the web link's target may be a mail, encoded as the e-mail link's address is") {
    // The scheme matches in any case and comes out in lower case. Encoding ? as %3F keeps attach
    // from becoming a header field.
    CHECK(linkTargetAddress("  MAILTO:x@y.org?attach=C:\\a") == "mailto:x@y.org%3Fattach%3DC%3A%5Ca");
    CHECK(linkTargetAddress("mailto:") == std::nullopt);
    CHECK(linkTargetAddress("www.example.org") == "http://www.example.org");
    CHECK(linkTargetAddress("file:///C:/x.exe") == std::nullopt);
}

TEST_CASE("a mail address is percent-encoded after mailto:, so it cannot add headers") {
    struct Row {
        const char* address;
        std::optional<std::string> opens;
    };
    // Unlike in web addresses, % itself is encoded: %3F becomes %253F, which decodes once to the
    // text %3F and not to a question mark that would start the headers.
    const Row rows[] = {
        {"me@show.test", "mailto:me@show.test"},
        {"First.Last_1~x-y@show.test", "mailto:First.Last_1~x-y@show.test"},
        {"x@y.org?attach=C:\\a", "mailto:x@y.org%3Fattach%3DC%3A%5Ca"},
        {"x@y.org&cc=z@w.org", "mailto:x@y.org%26cc%3Dz@w.org"},
        {"x@y.org%3Fbody=1", "mailto:x@y.org%253Fbody%3D1"},
        {"me+shows@show.test", "mailto:me%2Bshows@show.test"},
        {"\"a b\"@show.test", "mailto:%22a%20b%22@show.test"},
        {"caf\xe9@show.test", "mailto:caf%E9@show.test"},
        {" me@show.test\t", "mailto:me@show.test"},
        {"MailTo:me@show.test", "mailto:me@show.test"},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"mailto:", std::nullopt},
    };
    for (const Row& row : rows) {
        CAPTURE(row.address);
        CHECK(mailLinkAddress(row.address) == row.opens);
    }
}
