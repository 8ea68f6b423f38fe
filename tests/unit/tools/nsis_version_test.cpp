// Which makensis may make a setup program on Windows: read from what
// `makensis /VERSION` prints, 3.09 and later only.
#include "authoring/nsis_version.h"

#include <doctest/doctest.h>

#include <string>

using namespace ssaver;

// Runs sample outputs of makensis through parseNsisVersion, nsisRefusal and isSafeNsis and checks
// that the three agree. An output that cannot be read must be refused just as an old version is,
// with a message of its own. The refusal is checked for each row before the unreadable rows leave
// the loop; the numbers are compared only after that.
TEST_CASE("makensis's version: read from its output, 3.09 and later accepted") {
    struct Case {
        const char* output;
        bool readable;
        int major, minor;
        // Must be false in unreadable rows as well, since the refusal is compared with it before
        // those rows are left.
        bool safe;
    };
    // Major and minor are whole numbers, not a decimal fraction: "v3.10" gives minor 10 and
    // passes, "v3.08" gives 8 and does not. Text after the minor is tolerated, so "v3.0b3" reads
    // as 3.0, but a second line makes the output unreadable.
    const Case cases[] = {
        {"v3.10\r\n", true, 3, 10, true},
        {"v3.09", true, 3, 9, true},
        {"v3.08", true, 3, 8, false},
        {"v3.08-3+deb12u1\n", true, 3, 8, false},  // Windows has no packager's backport to trust
        {"v3.02.1", true, 3, 2, false},
        {"v3.0b3", true, 3, 0, false},
        {"v2.51", true, 2, 51, false},
        {"v4.0", true, 4, 0, true},
        {"3.11", true, 3, 11, true},
        {"", false, 0, 0, false},
        {"v", false, 0, 0, false},
        {"v3", false, 0, 0, false},
        {"v3.", false, 0, 0, false},
        {"vx.10", false, 0, 0, false},
        {"v3.10\nv3.08", false, 0, 0, false},
        {"Usage: makensis [ option | script.nsi | - ] [...]", false, 0, 0, false},
        {"v99999.10", false, 0, 0, false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.output));
        const auto version = parseNsisVersion(c.output);
        // REQUIRE ends the test on a mismatch, so version is never dereferenced empty further
        // down.
        REQUIRE(version.has_value() == c.readable);
        const std::string refusal = nsisRefusal("C:\\NSIS\\makensis.exe", c.output);
        CHECK(refusal.empty() == c.safe);
        if (!c.readable) {
            CHECK(refusal.find("did not tell its version") != std::string::npos);
            continue;
        }
        CHECK(version->major == c.major);
        CHECK(version->minor == c.minor);
        CHECK(isSafeNsis(*version) == c.safe);
        if (c.safe) continue;
        // The refusal names the program, the version it found, the vulnerability and the remedy.
        CHECK(refusal.rfind("C:\\NSIS\\makensis.exe is NSIS ", 0) == 0);
        // The first five characters, such as "v3.0b" of "v3.0b3", show that the refusal quotes the
        // printed text, which the numbers 3 and 0 alone could not give back.
        CHECK(refusal.find(std::string(c.output).substr(0, 5)) != std::string::npos);
        CHECK(refusal.find("CVE-2023-37378") != std::string::npos);
        CHECK(refusal.find("install NSIS 3.09 or later") != std::string::npos);
    }
}
