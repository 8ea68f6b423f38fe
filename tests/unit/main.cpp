// The unit tests' and the Win32 layer's tests' doctest main. A run in which no
// case matched the filters fails: a renamed suite or case, or a mistyped
// filter, must not read as a pass.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include "../cases_run_listener.h"

#include <cstdio>

int main(int argc, char** argv) {
    doctest::Context context(argc, argv);
    const int result = context.run();
    if (result != 0 || context.shouldExit()) return result;
    if (testing_main::g_casesRun == 0) {
        std::fprintf(stderr, "%s: no test case matched the filters\n", argc > 0 ? argv[0] : "tests");
        return 1;
    }
    return 0;
}
