// The executable's application manifest, read back out of the built file as the
// loader reads it: per-monitor DPI awareness, and no execution level, so that
// Windows goes on redirecting a standard user's ini writes.
#include "harness/harness.h"

#include <doctest/doctest.h>

#include <string>

using namespace e2e;

namespace {

// The text of manifest resource 1 (type 24), empty when there is none.
std::string manifestOf(const std::string& exePath) {
    HMODULE module = LoadLibraryExA(exePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    REQUIRE(module != nullptr);
    std::string text;
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {
        HGLOBAL loaded = LoadResource(module, found);
        const char* bytes = static_cast<const char*>(LockResource(loaded));
        if (bytes) text.assign(bytes, SizeofResource(module, found));
    }
    FreeLibrary(module);
    return text;
}

}  // namespace

TEST_CASE("the executable declares per-monitor DPI awareness and no execution level") {
    const std::string manifest = manifestOf(builtSaverPath());
    REQUIRE(!manifest.empty());
    CHECK(manifest.find("<dpiAwareness") != std::string::npos);
    CHECK(manifest.find("PerMonitorV2") != std::string::npos);
    CHECK(manifest.find(">true/pm</dpiAware>") != std::string::npos);
    CHECK(manifest.find("requestedExecutionLevel") == std::string::npos);
    CHECK(manifest.find("trustInfo") == std::string::npos);
}
