// The end-to-end test program: doctest with one extra option, --scr=<path of the
// built screen saver>, which ctest passes. A run in which a case had to skip and
// none failed ends with e2e::kSkippedExitCode.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include "harness/harness.h"

#include <string>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--scr=", 0) == 0) e2e::setBuiltSaverPath(arg.substr(6));
    }
    doctest::Context context(argc, argv);
    const int result = context.run();
    if (result == 0 && !context.shouldExit() && e2e::anyCaseSkipped()) return e2e::kSkippedExitCode;
    return result;
}
