// The end-to-end test program: doctest with one extra option, --scr=<path of the
// built screen saver>, which ctest passes. A run in which a case had to skip and
// none failed ends with e2e::kSkippedExitCode, or fails where SSAVER_NO_SKIPS is
// set: scripts/test sets up everything a case needs, so a skip there is a fault.
// A run in which no case matched the filters fails: a renamed suite or case must
// not read as a pass.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include "../cases_run_listener.h"
#include "harness/harness.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool skipsAreFailures() {
    const char* value = std::getenv("SSAVER_NO_SKIPS");
    return value && *value && std::string(value) != "0";
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--scr=", 0) == 0) e2e::setBuiltSaverPath(arg.substr(6));
    }
    doctest::Context context(argc, argv);
    const int result = context.run();
    if (result != 0 || context.shouldExit()) return result;
    if (testing_main::g_casesRun == 0) {
        std::fprintf(stderr, "e2e_tests: no test case matched the filters\n");
        return 1;
    }
    if (e2e::anyCaseSkipped()) {
        if (!skipsAreFailures()) return e2e::kSkippedExitCode;
        std::fprintf(stderr, "e2e_tests: a case skipped where SSAVER_NO_SKIPS is set\n");
        return 1;
    }
    return 0;
}
