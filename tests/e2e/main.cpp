// The end-to-end test program: doctest with one extra option, --scr=<path of the
// built screen saver>, which ctest passes.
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
    return context.run();
}
